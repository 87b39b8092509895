// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// The JSON of an explained name as QJsonDocument writes it, straight from
// the engine: what the command line's own streamed JSON is held against,
// byte for byte, in its suite, and measured against in the benchmark.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "engine/explanation.h"
#include "tests/engine/enginetest.h"

// One character as text; QString::fromUcs4 would drop a U+FEFF.
inline QString characterText(char32_t c)
{
    const auto units = QChar::fromUcs4(c);
    return QStringView(units).toString();
}

// The line for one name, with a position for each character as a person
// counts them.
inline QByteArray writtenByQJsonDocument(const QString &name)
{
    const std::u16string text = name.toStdU16String();
    const engine::Explanation explanation = engine::explainName(text);
    const std::u32string characters = name.toStdU32String();
    std::vector<int> positions;
    for (std::size_t i = 0, position = 0; i < text.size(); ++i) {
        if (!QChar::isLowSurrogate(text[i]) || i == 0 || !QChar::isHighSurrogate(text[i - 1]))
            ++position;
        positions.push_back(int(position));
    }
    QJsonArray letters;
    for (const engine::Explanation::Letter &letter : explanation.letters) {
        letters.append(QJsonObject{{"char", QString(QLatin1Char(letter.letter))},
                                   {"value", letter.value},
                                   {"position", positions[letter.index]}});
    }
    QJsonArray ignored;
    for (const std::size_t index : explanation.ignored) {
        if (index > 0 && positions[index] == positions[index - 1])
            continue; // the second half of a character
        ignored.append(
            QJsonObject{{"char", characterText(characters[std::size_t(positions[index] - 1)])},
                        {"position", positions[index]}});
    }
    QJsonArray steps;
    for (const std::int16_t step : explanation.steps)
        steps.append(step);
    const QJsonObject object{{"name", name},
                             {"letters", letters},
                             {"ignored", ignored},
                             {"total", explanation.nameTotal},
                             {"steps", steps},
                             {"number", explanation.personalityNo},
                             {"text", textFor(explanation.personalityNo)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
