// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The reference for `vantrel --explain --json`: the same names worked out
// by the engine and written the way the command line wrote them before its
// stream writer, each object built as a QJsonObject and written by
// QJsonDocument. It reads the bench's names, one a line, on standard input.
#include <QStringDecoder>
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/cli/jsonreference.h"

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString name = utf8.decode(QByteArrayView(line.data(), qsizetype(line.size())));
        const engine::Explanation explanation = engine::explainName(name.toStdU16String());
        if (explanation.result != engine::OkayResult::Computed || explanation.nameTotal == 0)
            return 1; // the bench's names are all explained
        const QByteArray json = writtenByQJsonDocument(name);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
