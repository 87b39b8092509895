// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "cli/explainer.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "cli/decimal.h"
#include "cli/terminal.h"
#include "cli/terminaltext.h"

namespace cli {

namespace {

std::u16string_view view(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

char32_t codePointAt(const QString &text, qsizetype index)
{
    const QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(index + 1));
    return c.unicode();
}

// The low half of a surrogate pair belongs to the character before it.
bool continuesCharacter(const QString &text, qsizetype index)
{
    return index > 0 && text.at(index).isLowSurrogate() && text.at(index - 1).isHighSurrogate();
}

// The character that begins at index, in UTF-8.
QByteArray characterAt(const QString &text, qsizetype index)
{
    const bool pair = QChar::requiresSurrogates(codePointAt(text, index));
    return QStringView(text).sliced(index, pair ? 2 : 1).toUtf8();
}

// The position of each code unit of the text as a person counts them:
// 1-based, one per character, however many UTF-16 code units it takes.
// Made once a name, since every letter and every ignored character of a
// long name asks for its own.
std::vector<int> positionsOf(const QString &text)
{
    std::vector<int> positions(std::size_t(text.size()));
    int position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!continuesCharacter(text, i))
            ++position;
        positions[std::size_t(i)] = position;
    }
    return positions;
}

// One character as text. QString::fromUcs4 and fromStdU16String take a
// U+FEFF at the start for a byte-order mark and drop it, and a U+FFFE for
// one of the other byte order, so that everything after it comes out
// swapped; a name may hold either.
QString characterText(char32_t c)
{
    const auto units = QChar::fromUcs4(c);
    return QStringView(units).toString();
}

// Control characters are named by their code, so that none of them reaches
// a terminal as such.
QString shown(char32_t c)
{
    if (isControl(c))
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return characterText(c);
}

QString shownCharacter(char32_t c)
{
    if (isControl(c))
        return shown(c);
    const QLatin1Char quote(c == '\'' ? '"' : '\'');
    return quote + shown(c) + quote;
}

// A refused name as its line names it: cut short, since the problem is what
// the line is about.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + terminalText(name, 40) + QLatin1Char('"');
}

struct Decoded {
    QString name;
    QString problem;
};

// A line of standard input that is not UTF-8 may be text of the console's
// code page; an argument reaches the program in UTF-8 however it was typed.
Decoded decode(const Input &input, const CodePage &inputCodePage)
{
    Decoded decoded;
    if (input.bytes.size() > longestLineBytes) {
        decoded.name = QString::fromUtf8(input.bytes.first(longestLineBytes));
        decoded.problem = QStringLiteral("longer than %1 characters").arg(longestName);
        return decoded;
    }
    const CodePage &fallback = input.line ? inputCodePage : CodePage();
    std::optional<QString> text = inputText(input.bytes, fallback);
    if (!text) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        decoded.name = utf8.decode(input.bytes);
        decoded.problem =
            fallback ? QStringLiteral("neither UTF-8 nor text of code page %1").arg(fallback.id)
                     : QStringLiteral("not valid UTF-8");
        return decoded;
    }
    decoded.name = std::move(*text);
    if (decoded.name.size() > longestName)
        decoded.problem = QStringLiteral("longer than %1 characters").arg(longestName);
    return decoded;
}

// The nine descriptions as each name's output ends in them, made once: as a
// JSON string, or as the text's last paragraph, wrapped to the width.
std::array<std::string, engine::personalityCount> descriptions(bool json, int width)
{
    std::array<std::string, engine::personalityCount> made;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string_view latin1 = engine::personalityTexts[i];
        const QString text = QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
        if (json) {
            const QByteArray utf8 = text.toUtf8();
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
            made[i] = buffer.GetString();
        } else {
            made[i] = (wrapped(text, width, QStringLiteral("  "), QStringLiteral("  ")) +
                       QLatin1Char('\n'))
                          .toStdString();
        }
    }
    return made;
}

// A labelled line. The labels take labelWidth columns, so that the values
// line up in one column after them, also on the lines a terminal's width
// breaks them into.
constexpr std::size_t labelWidth = 12;

} // namespace

Explainer::Explainer(bool json, int width, Output &out, std::FILE *err, CodePage inputCodePage)
    : m_json(json), m_width(width), m_out(out), m_err(err),
      m_inputCodePage(std::move(inputCodePage)), m_descriptions(descriptions(json, width))
{}

bool Explainer::explain(const Input &input)
{
    const Decoded decoded = decode(input, m_inputCodePage);
    if (!decoded.problem.isEmpty())
        return refuse(input, decoded.name, decoded.problem);

    const engine::Explanation explanation = engine::explainName(view(decoded.name));
    const std::vector<int> positions = positionsOf(decoded.name);
    if (explanation.result == engine::OkayResult::InvalidName) {
        const std::size_t index = explanation.refusedIndex;
        return refuse(input, decoded.name,
                      QStringLiteral("%1 at position %2 is not allowed in a name")
                          .arg(shownCharacter(codePointAt(decoded.name, qsizetype(index))))
                          .arg(positions[index]));
    }
    if (explanation.result == engine::OkayResult::EmptyName || explanation.nameTotal == 0)
        return refuse(input, decoded.name, QStringLiteral("no letters in the name"));

    if (m_json)
        json(decoded.name, positions, explanation);
    else
        text(decoded.name, positions, explanation);
    m_out.flushWhenFull();
    return true;
}

bool Explainer::refuse(const Input &input, const QString &name, const QString &problem)
{
    const QString who = input.line ? QStringLiteral("line %1").arg(input.line) : quoted(name);
    const QByteArray line =
        (QStringLiteral("vantrel: ") + who + QStringLiteral(": ") + problem + QLatin1Char('\n'))
            .toUtf8();
    // What was explained before goes out first, so that the two streams
    // keep their order where they meet (a terminal, 2>&1).
    m_out.flush();
    writeBlock(m_err, view(line));
    return false;
}

const std::string &Explainer::description(const engine::Explanation &explanation) const
{
    return m_descriptions[std::size_t(explanation.personalityNo - 1)];
}

// The members in the order of their names, as QJsonDocument wrote them
// before: scripts may compare the lines. The names, the punctuation and the
// numbers are the program's own; every string from the input goes through
// RapidJSON's writer, which escapes it as JSON requires.
void Explainer::json(const QString &name, const std::vector<int> &positions,
                     const engine::Explanation &explanation)
{
    m_out.append(R"({"ignored":[)");
    bool first = true;
    for (const std::size_t index : explanation.ignored) {
        if (continuesCharacter(name, qsizetype(index)))
            continue;
        m_out.append(first ? R"({"char":)" : R"(,{"char":)");
        first = false;
        string(characterAt(name, qsizetype(index)));
        m_out.append(R"(,"position":)");
        m_out.append(Decimal(positions[index]));
        m_out.append('}');
    }
    m_out.append(R"(],"letters":[)");
    first = true;
    for (const engine::Explanation::Letter &letter : explanation.letters) {
        m_out.append(first ? R"({"char":")" : R"(,{"char":")");
        first = false;
        // An upper-case letter or a space, as the engine logs them: nothing
        // to escape.
        m_out.append(letter.letter);
        m_out.append(R"(","position":)");
        m_out.append(Decimal(positions[letter.index]));
        m_out.append(R"(,"value":)");
        m_out.append(Decimal(letter.value));
        m_out.append('}');
    }
    m_out.append(R"(],"name":)");
    string(name.toUtf8());
    m_out.append(R"(,"number":)");
    m_out.append(Decimal(explanation.personalityNo));
    m_out.append(R"(,"steps":[)");
    steps(explanation, ",");
    m_out.append(R"(],"text":)");
    m_out.append(description(explanation));
    m_out.append(R"(,"total":)");
    m_out.append(Decimal(explanation.nameTotal));
    m_out.append("}\n");
}

void Explainer::steps(const engine::Explanation &explanation, std::string_view separator)
{
    bool first = true;
    for (const std::int16_t step : explanation.steps) {
        if (!first)
            m_out.append(separator);
        first = false;
        m_out.append(Decimal(step));
    }
}

void Explainer::string(const QByteArray &utf8)
{
    m_writer.Reset(m_out.buffer());
    m_writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
}

void Explainer::text(const QString &name, const std::vector<int> &positions,
                     const engine::Explanation &explanation)
{
    if (m_count++)
        m_out.append('\n');
    // The heading is the whole name, escaped where it must be; most names
    // hold no control character to escape.
    const std::u16string_view units = view(name);
    if (std::any_of(units.begin(), units.end(), [](char16_t c) { return isControl(c); }))
        m_out.append(view(terminalText(name).toUtf8()));
    else
        m_out.append(view(name.toUtf8()));
    m_out.append('\n');

    std::size_t field = startField("  Letters   ");
    bool first = true;
    for (const engine::Explanation::Letter &letter : explanation.letters) {
        if (!first)
            m_out.append(' ');
        first = false;
        if (letter.letter == ' ')
            m_out.append("space");
        else
            m_out.append(letter.letter);
        m_out.append('=');
        m_out.append(Decimal(letter.value));
    }
    endField(field);

    // A character's second half is never ignored without its first.
    if (!explanation.ignored.empty()) {
        field = startField("  Ignored   ");
        first = true;
        for (const std::size_t index : explanation.ignored) {
            if (continuesCharacter(name, qsizetype(index)))
                continue;
            if (!first)
                m_out.append(", ");
            first = false;
            const char32_t c = codePointAt(name, qsizetype(index));
            if (isControl(c))
                m_out.append(view(shown(c).toLatin1()));
            else
                m_out.append(view(characterAt(name, qsizetype(index))));
            m_out.append(" at ");
            m_out.append(Decimal(positions[index]));
        }
        endField(field);
    }

    field = startField("  Total     ");
    m_out.append(Decimal(explanation.nameTotal));
    endField(field);

    field = startField("  Reduction ");
    steps(explanation, " \u2192 ");
    endField(field);

    field = startField("  Number    ");
    m_out.append(Decimal(explanation.personalityNo));
    endField(field);

    m_out.append(description(explanation));
}

std::size_t Explainer::startField(std::string_view label)
{
    const std::size_t start = m_out.size();
    m_out.append(label);
    return start;
}

void Explainer::endField(std::size_t start)
{
    if (m_width > 0) {
        const std::string_view line = m_out.from(start);
        const QString label = QString::fromLatin1(line.data(), labelWidth);
        // The value may begin with a U+FEFF, which fromUtf8 would drop.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString value = utf8(QByteArrayView(line.substr(labelWidth)));
        const QByteArray lines =
            wrapped(value, m_width, label, QString(labelWidth, QLatin1Char(' '))).toUtf8();
        m_out.truncate(start);
        m_out.append(view(lines));
    }
    m_out.append('\n');
}

} // namespace cli
