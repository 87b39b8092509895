#include "cli/explain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "engine/explanation.h"
#include "engine/personalitytexts.h"

namespace cli {

namespace {

// UTF-8 needs at most three bytes for one UTF-16 code unit, so a line of
// more bytes than this is too long whatever it holds; reading stops keeping
// a line there, so that a huge line costs no memory.
constexpr qsizetype longestLineBytes = 3 * qsizetype(longestName);

// One line of input at a time, without its end (LF or CR LF).
class LineReader {
public:
    explicit LineReader(std::FILE *in) : m_in(in), m_buffer(1 << 16) {}

    // False at the end of the input. A line longer than longestLineBytes
    // comes back cut to one byte more than that.
    bool next(QByteArray &line)
    {
        line.clear();
        bool any = false;
        bool cut = false;
        for (;;) {
            if (m_pos == m_end && !refill())
                break;
            any = true;
            const char *start = m_buffer.data() + m_pos;
            const auto *newline =
                static_cast<const char *>(std::memchr(start, '\n', m_end - m_pos));
            const std::size_t length = newline ? std::size_t(newline - start) : m_end - m_pos;
            const auto room = std::size_t(longestLineBytes + 1 - line.size());
            cut = cut || length > room;
            line.append(start, qsizetype(std::min(length, room)));
            m_pos += length;
            if (newline) {
                ++m_pos;
                break;
            }
        }
        // The CR of a CR LF line end; a cut line ends in whatever was there.
        if (!cut && line.endsWith('\r'))
            line.chop(1);
        return any;
    }

    // The error reading stopped on, or 0 at the end of the input.
    int error() const { return m_error; }

private:
    bool refill()
    {
        m_pos = 0;
        m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_in);
        if (m_end == 0 && std::ferror(m_in))
            m_error = errno;
        return m_end > 0;
    }

    std::FILE *m_in;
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

// C0 and C1 control characters and DEL, which a terminal may act on.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Control characters are named by their code, so that none of them reaches
// a terminal as such.
QString shown(char32_t c)
{
    if (isControl(c))
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return QString::fromUcs4(&c, 1);
}

QString shownCharacter(char32_t c)
{
    if (c == ' ')
        return QStringLiteral("space");
    if (isControl(c))
        return shown(c);
    const QLatin1Char quote(c == '\'' ? '"' : '\'');
    return quote + shown(c) + quote;
}

// A name as the terminal gets it: control characters escaped, and cut
// short after `longest` code units.
QString escaped(const QString &name, qsizetype longest)
{
    QString text;
    const qsizetype end = std::min(name.size(), longest);
    for (qsizetype i = 0; i < end; ++i) {
        if (continuesCharacter(name, i))
            continue;
        const char32_t c = codePointAt(name, i);
        if (isControl(c))
            text += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
        else
            text += QString::fromUcs4(&c, 1);
    }
    if (name.size() > longest)
        text += QStringLiteral("...");
    return text;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + escaped(name, 40) + QLatin1Char('"');
}

struct Input {
    QByteArray bytes;
    // "line 3" for standard input; empty for an argument, which is named by
    // its text.
    QString line;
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

std::u16string_view view(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// The width to wrap at: the terminal's when standard output is one, 0 (no
// wrapping) when it goes to a file or a pipe.
int outputWidth(std::FILE *out)
{
    const int fd = fileno(out);
    if (!isatty(fd))
        return 0;
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

class Explainer {
public:
    Explainer(bool json, std::FILE *out, std::FILE *err)
        : m_json(json), m_out(out), m_err(err), m_width(json ? 0 : outputWidth(out))
    {}

    // False when the name could not be explained.
    bool explain(const Input &input)
    {
        const Decoded decoded = decode(input);
        const QString who = input.line.isEmpty() ? quoted(decoded.name) : input.line;
        if (!decoded.problem.isEmpty())
            return refuse(who, decoded.problem);

        const engine::Explanation explanation = engine::explainName(view(decoded.name));
        const std::vector<int> positions = positionsOf(decoded.name);
        if (explanation.result == engine::OkayResult::InvalidName) {
            const std::size_t index = explanation.refusedIndex;
            return refuse(who, QStringLiteral("%1 at position %2 is not allowed in a name")
                                   .arg(shownCharacter(codePointAt(decoded.name, qsizetype(index))))
                                   .arg(positions[index]));
        }
        if (explanation.result == engine::OkayResult::EmptyName || explanation.nameTotal == 0)
            return refuse(who, QStringLiteral("no letters in the name"));

        write(m_json ? json(decoded.name, positions, explanation)
                     : text(decoded.name, positions, explanation));
        return true;
    }

    // The error the first failed write gave, or 0; nothing is written after
    // it, since the rest could only fail the same way.
    int error() const { return m_error; }

    void flush()
    {
        if (!m_error && std::fflush(m_out) != 0)
            m_error = errno;
    }

private:
    bool refuse(const QString &who, const QString &problem)
    {
        const QByteArray line =
            (QStringLiteral("vantrel: ") + who + QStringLiteral(": ") + problem + QLatin1Char('\n'))
                .toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), m_err);
        return false;
    }

    void write(const QByteArray &bytes)
    {
        if (!m_error && std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), m_out) !=
                            std::size_t(bytes.size()))
            m_error = errno;
    }

    static QString description(const engine::Explanation &explanation)
    {
        const std::string_view text =
            engine::personalityTexts[std::size_t(explanation.personalityNo - 1)];
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    }

    QByteArray json(const QString &name, const std::vector<int> &positions,
                    const engine::Explanation &explanation) const
    {
        QJsonArray letters;
        for (const engine::Explanation::Letter &letter : explanation.letters) {
            letters.append(
                QJsonObject{{QStringLiteral("char"), QString(QLatin1Char(letter.letter))},
                            {QStringLiteral("value"), letter.value},
                            {QStringLiteral("position"), positions[letter.index]}});
        }
        QJsonArray ignored;
        for (const std::size_t index : explanation.ignored) {
            if (continuesCharacter(name, qsizetype(index)))
                continue;
            const char32_t c = codePointAt(name, qsizetype(index));
            ignored.append(QJsonObject{{QStringLiteral("char"), QString::fromUcs4(&c, 1)},
                                       {QStringLiteral("position"), positions[index]}});
        }
        QJsonArray steps;
        for (const std::int16_t step : explanation.steps)
            steps.append(step);

        const QJsonObject object{{QStringLiteral("name"), name},
                                 {QStringLiteral("letters"), letters},
                                 {QStringLiteral("ignored"), ignored},
                                 {QStringLiteral("total"), explanation.nameTotal},
                                 {QStringLiteral("steps"), steps},
                                 {QStringLiteral("number"), explanation.personalityNo},
                                 {QStringLiteral("text"), description(explanation)}};
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }

    QByteArray text(const QString &name, const std::vector<int> &positions,
                    const engine::Explanation &explanation)
    {
        QStringList letters;
        for (const engine::Explanation::Letter &letter : explanation.letters) {
            letters << (letter.letter == ' ' ? QStringLiteral("space")
                                             : QString(QLatin1Char(letter.letter))) +
                           QLatin1Char('=') + QString::number(letter.value);
        }
        QStringList ignored;
        for (const std::size_t index : explanation.ignored) {
            if (continuesCharacter(name, qsizetype(index)))
                continue;
            ignored << QStringLiteral("%1 at %2")
                           .arg(shown(codePointAt(name, qsizetype(index))))
                           .arg(positions[index]);
        }
        QStringList steps;
        for (const std::int16_t step : explanation.steps)
            steps << QString::number(step);

        // The values line up in one column after the labels.
        const QString indent(12, QLatin1Char(' '));
        const auto field = [&](const char *label, const QString &value) {
            return wrapped(value, m_width, QStringLiteral("  %1").arg(QLatin1String(label), -10),
                           indent) +
                   QLatin1Char('\n');
        };
        QString text = escaped(name, longestName) + QLatin1Char('\n');
        text += field("Letters", letters.join(QLatin1Char(' ')));
        if (!ignored.isEmpty())
            text += field("Ignored", ignored.join(QStringLiteral(", ")));
        text += field("Total", QString::number(explanation.nameTotal));
        text += field("Reduction", steps.join(QStringLiteral(" \u2192 ")));
        text += field("Number", QString::number(explanation.personalityNo));
        text +=
            wrapped(description(explanation), m_width, QStringLiteral("  "), QStringLiteral("  ")) +
            QLatin1Char('\n');
        return (m_count++ ? QByteArray("\n") : QByteArray()) + text.toUtf8();
    }

    bool m_json;
    std::FILE *m_out;
    std::FILE *m_err;
    int m_width;
    int m_count = 0;
    int m_error = 0;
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
    Explainer explainer(commandLine.json, out, err);
    bool allExplained = true;
    if (!commandLine.names.isEmpty()) {
        for (qsizetype i = 0; i < commandLine.names.size() && !explainer.error(); ++i)
            allExplained = explainer.explain({commandLine.names[i], {}}) && allExplained;
    } else {
        LineReader reader(in);
        QByteArray line;
        for (int number = 1; !explainer.error() && reader.next(line); ++number) {
            if (!isBlank(line))
                allExplained = explainer.explain({line, QStringLiteral("line %1").arg(number)}) &&
                               allExplained;
        }
        if (reader.error()) {
            reportStreamError(err, "standard input", reader.error());
            allExplained = false;
        }
    }
    explainer.flush();
    if (explainer.error()) {
        reportStreamError(err, "standard output", explainer.error());
        allExplained = false;
    }
    return allExplained ? 0 : 1;
}

} // namespace cli
