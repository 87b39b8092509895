// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdio>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <vector>

#include "cli/explain.h"
#include "cli/output.h"
#include "cli/terminal.h"
#include "engine/explanation.h"
#include "engine/personalitytexts.h"

namespace cli {

// UTF-8 needs at most three bytes for one UTF-16 code unit, so a line of
// more bytes than this is too long whatever it holds.
constexpr qsizetype longestLineBytes = 3 * qsizetype(longestName);

// A name to explain, as it was given.
struct Input {
    QByteArray bytes;
    // Its line of standard input, from 1; 0 for an argument, which is named
    // by its text.
    int line = 0;
};

// Writes the working of one name after another to the output, as text
// (wrapped to width, or not at all for 0) or as JSON Lines, and a name that
// cannot be explained as one line on err. A line of standard input that is
// not UTF-8 is read as text of inputCodePage, where there is one.
class Explainer {
public:
    Explainer(bool json, int width, Output &out, std::FILE *err, CodePage inputCodePage = {});

    // False when the name could not be explained.
    bool explain(const Input &input);

private:
    using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

    bool refuse(const Input &input, const QString &name, const QString &problem);
    const std::string &description(const engine::Explanation &explanation) const;
    void json(const QString &name, const std::vector<int> &positions,
              const engine::Explanation &explanation);
    void steps(const engine::Explanation &explanation, std::string_view separator);
    void string(const QByteArray &utf8);
    void text(const QString &name, const std::vector<int> &positions,
              const engine::Explanation &explanation);
    std::size_t startField(std::string_view label);
    void endField(std::size_t start);

    bool m_json;
    int m_width;
    Output &m_out;
    std::FILE *m_err;
    const CodePage m_inputCodePage;
    const std::array<std::string, engine::personalityCount> m_descriptions;
    JsonWriter m_writer;
    int m_count = 0;
};

} // namespace cli
