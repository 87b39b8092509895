#include "cli/explain.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <vector>

#include "engine/explanation.h"
#include "engine/personalitytexts.h"
#include "engine/terminaltext.h"

#include "cli/terminal.h"

namespace cli {

namespace {

// UTF-8 needs at most three bytes for one UTF-16 code unit, so a line of
// more bytes than this is too long whatever it holds; reading stops keeping
// a line there, so that a huge line costs no memory.
constexpr qsizetype longestLineBytes = 3 * qsizetype(longestName);

// One line of input at a time, without its end (LF or CR LF).
class LineReader {
public:
    // beforeRead runs before each read, which may wait for more input.
    LineReader(std::FILE *in, std::function<void()> beforeRead)
        : m_in(in), m_beforeRead(std::move(beforeRead)), m_buffer(1 << 16)
    {}

    // False at the end of the input. A line longer than longestLineBytes
    // comes back cut to two bytes more than that, so that it is still too
    // long when its last byte is a CR taken for the end of the line.
    bool next(QByteArray &line)
    {
        line.clear();
        bool any = false;
        for (;;) {
            if (m_pos == m_end && !refill())
                break;
            any = true;
            const char *start = m_buffer.data() + m_pos;
            const auto *newline =
                static_cast<const char *>(std::memchr(start, '\n', m_end - m_pos));
            const std::size_t length = newline ? std::size_t(newline - start) : m_end - m_pos;
            const auto room = std::size_t(longestLineBytes + 2 - line.size());
            line.append(start, qsizetype(std::min(length, room)));
            m_pos += length;
            if (newline) {
                ++m_pos;
                break;
            }
        }
        // The CR of a CR LF line end.
        if (line.endsWith('\r'))
            line.chop(1);
        return any;
    }

    // The error reading stopped on, or 0 at the end of the input.
    int error() const { return m_error; }

private:
    // Takes what the input has, without waiting for a whole buffer, so that
    // names typed or piped in one by one are answered one by one.
    bool refill()
    {
        m_beforeRead();
        m_pos = 0;
        m_end = 0;
        const std::ptrdiff_t got = readAvailable(m_in, m_buffer.data(), m_buffer.size());
        if (got < 0)
            m_error = errno;
        else
            m_end = std::size_t(got);
        return m_end > 0;
    }

    std::FILE *m_in;
    std::function<void()> m_beforeRead;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    int m_error = 0;
};

bool isBlank(const QByteArray &line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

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

using engine::isControl;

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

// A name as a terminal may be given it: control characters escaped, and cut
// short after `longest` code units.
QString escaped(const QString &name, qsizetype longest)
{
    return QStringView(engine::terminalText(view(name), std::size_t(longest))).toString();
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + escaped(name, 40) + QLatin1Char('"');
}

struct Input {
    QByteArray bytes;
    // Its line of standard input, from 1; 0 for an argument, which is named
    // by its text.
    int line = 0;
};

struct Decoded {
    QString name;
    QString problem;
};

Decoded decode(const Input &input)
{
    Decoded decoded;
    if (input.bytes.size() > longestLineBytes) {
        decoded.name = QString::fromUtf8(input.bytes.first(longestLineBytes));
        decoded.problem = QStringLiteral("longer than %1 characters").arg(longestName);
        return decoded;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoded.name = utf8.decode(input.bytes);
    if (utf8.hasError())
        decoded.problem = QStringLiteral("not valid UTF-8");
    else if (decoded.name.size() > longestName)
        decoded.problem = QStringLiteral("longer than %1 characters").arg(longestName);
    return decoded;
}

// A number's decimal digits, with no locale and no allocation.
class Decimal {
public:
    explicit Decimal(int number)
        : m_size(std::size_t(std::to_chars(m_digits.begin(), m_digits.end(), number).ptr -
                             m_digits.begin()))
    {}

    operator std::string_view() const { return {m_digits.data(), m_size}; }

private:
    std::array<char, 12> m_digits;
    std::size_t m_size;
};

// Standard output through a buffer of its own, handed on in large blocks.
// Nothing is written after the first write that fails, since the rest
// could only fail the same way.
class Output {
public:
    explicit Output(std::FILE *out) : m_out(out) {}

    rapidjson::StringBuffer &buffer() { return m_buffer; }

    void append(std::string_view bytes)
    {
        std::memcpy(m_buffer.Push(bytes.size()), bytes.data(), bytes.size());
    }
    void append(char c) { m_buffer.Put(c); }

    std::size_t size() const { return m_buffer.GetSize(); }
    // What was appended from offset on.
    std::string_view from(std::size_t offset)
    {
        const char *bytes = m_buffer.GetString();
        return {bytes + offset, size() - offset};
    }
    void truncate(std::size_t offset) { m_buffer.Pop(size() - offset); }

    void flushWhenFull()
    {
        if (m_buffer.GetSize() >= blockSize)
            flush();
    }

    void flush()
    {
        const std::size_t size = m_buffer.GetSize();
        if (!m_error &&
            (std::fwrite(m_buffer.GetString(), 1, size, m_out) != size || std::fflush(m_out) != 0))
            m_error = errno;
        m_buffer.Clear();
    }

    // The error the first failed write gave, or 0.
    int error() const { return m_error; }

private:
    static constexpr std::size_t blockSize = 1 << 16;

    std::FILE *m_out;
    rapidjson::StringBuffer m_buffer;
    int m_error = 0;
};

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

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
            JsonWriter writer(buffer);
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

class Explainer {
public:
    Explainer(bool json, int width, Output &out, std::FILE *err)
        : m_json(json), m_width(width), m_out(out), m_err(err),
          m_descriptions(descriptions(json, width))
    {}

    // False when the name could not be explained.
    bool explain(const Input &input)
    {
        const Decoded decoded = decode(input);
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

private:
    bool refuse(const Input &input, const QString &name, const QString &problem)
    {
        const QString who = input.line ? QStringLiteral("line %1").arg(input.line) : quoted(name);
        const QByteArray line =
            (QStringLiteral("vantrel: ") + who + QStringLiteral(": ") + problem + QLatin1Char('\n'))
                .toUtf8();
        // What was explained before goes out first, so that the two streams
        // keep their order where they meet (a terminal, 2>&1).
        m_out.flush();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), m_err);
        return false;
    }

    const std::string &description(const engine::Explanation &explanation) const
    {
        return m_descriptions[std::size_t(explanation.personalityNo - 1)];
    }

    // The members in the order of their names, as QJsonDocument wrote them
    // before: scripts may compare the lines. The names, the punctuation and
    // the numbers are the program's own; every string from the input goes
    // through RapidJSON's writer, which escapes it as JSON requires.
    void json(const QString &name, const std::vector<int> &positions,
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
            // An upper-case letter or a space, as the engine logs them:
            // nothing to escape.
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

    void steps(const engine::Explanation &explanation, std::string_view separator)
    {
        bool first = true;
        for (const std::int16_t step : explanation.steps) {
            if (!first)
                m_out.append(separator);
            first = false;
            m_out.append(Decimal(step));
        }
    }

    void string(const QByteArray &utf8)
    {
        m_writer.Reset(m_out.buffer());
        m_writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
    }

    void text(const QString &name, const std::vector<int> &positions,
              const engine::Explanation &explanation)
    {
        if (m_count++)
            m_out.append('\n');
        // Most names hold no control character to escape.
        const std::u16string_view units = view(name);
        if (std::any_of(units.begin(), units.end(), [](char16_t c) { return isControl(c); }))
            m_out.append(view(escaped(name, longestName).toUtf8()));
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

    // A labelled line. The labels take labelWidth columns, so that the
    // values line up in one column after them, also on the lines a
    // terminal's width breaks them into.
    static constexpr std::size_t labelWidth = 12;

    std::size_t startField(std::string_view label)
    {
        const std::size_t start = m_out.size();
        m_out.append(label);
        return start;
    }

    void endField(std::size_t start)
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

    bool m_json;
    int m_width;
    Output &m_out;
    std::FILE *m_err;
    const std::array<std::string, engine::personalityCount> m_descriptions;
    JsonWriter m_writer;
    int m_count = 0;
};

} // namespace

QString wrapped(const QString &text, int width, const QString &first, const QString &rest)
{
    if (width <= 0)
        return first + text;
    QString result = first;
    qsizetype lineLength = first.size();
    bool lineHasWord = false;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (lineHasWord && lineLength + 1 + word.size() > width) {
            result += QLatin1Char('\n') + rest;
            lineLength = rest.size();
            lineHasWord = false;
        }
        if (lineHasWord) {
            result += QLatin1Char(' ');
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
        lineHasWord = true;
    }
    return result;
}

int explainNames(const CommandLine &commandLine, std::FILE *in, std::FILE *out, std::FILE *err)
{
    Output output(out);
    Explainer explainer(commandLine.json, terminalWidth(out), output, err);
    bool allExplained = true;
    if (!commandLine.names.isEmpty()) {
        for (qsizetype i = 0; i < commandLine.names.size() && !output.error(); ++i)
            allExplained = explainer.explain({commandLine.names[i], 0}) && allExplained;
    } else {
        // Everything explained goes out before the program waits for more.
        LineReader reader(in, [&output] { output.flush(); });
        QByteArray line;
        for (int number = 1; !output.error() && reader.next(line); ++number) {
            if (!isBlank(line))
                allExplained = explainer.explain({line, number}) && allExplained;
        }
        if (reader.error()) {
            reportStreamError(err, "standard input", reader.error());
            allExplained = false;
        }
    }
    output.flush();
    if (output.error()) {
        reportStreamError(err, "standard output", output.error());
        allExplained = false;
    }
    return allExplained ? 0 : 1;
}

} // namespace cli
