/*
 * Reads INI bytes into sections of lines for either syntax, looks keys up, changes lines and
 * writes them back. splitLines cuts the bytes into lines, each keeping its own line end;
 * parseLines and parseIniFormat start a new section at each header and push every line, the header
 * included, onto the last section, which relies on the unnamed section 0 the constructor makes.
 * Line.equals and Line.valueEnd are set while parsing, or by append and insertKey, and key, value
 * and setValue slice the text by them. A line whose equals is -1 is never taken for a key line.
 */
#include "files/IniDocument.h"

#include <algorithm>

#include "core/Dispatch.h"

namespace kg::files {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

QByteArray trimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    // When every byte is a blank, b meets e and the result is empty.
    return s.sliced(b, e - b).toByteArray();
}

// --- Syntax::Lines -------------------------------------------------------------------------------

std::optional<QByteArray> headerName(QByteArrayView line)
{
    const QByteArray t = trimmed(line);
    // "[]" passes this test and yields a section with an empty name.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    return trimmed(QByteArrayView(t).sliced(1, t.size() - 2));
}

// The length of the line end at `at`: "\n", "\r\n" and, with `loneReturn`, "\r"; 0 for none.
qsizetype lineEndAt(QByteArrayView all, qsizetype at, bool loneReturn)
{
    // `at` must be inside `all`; the caller checks this before each call.
    if (all[at] == '\n') return 1;
    if (all[at] != '\r') return 0;
    if (at + 1 < all.size() && all[at + 1] == '\n') return 2;
    // Without `loneReturn` a lone "\r" is no line end, so it stays in the line's text.
    return loneReturn ? 1 : 0;
}

// Each line of `all` to `take`, with its line end.
template <class Take>
void splitLines(QByteArrayView all, bool loneReturn, Take take)
{
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start, endLength = 0;
        while (end < all.size() && (endLength = lineEndAt(all, end, loneReturn)) == 0) ++end;
        IniDocument::Line line{all.sliced(start, end - start).toByteArray()};
        // The three line ends are the program's constant texts, not made anew for every line.
        if (endLength == 2)
            line.end = QByteArrayLiteral("\r\n");
        else if (endLength)
            line.end = all[end] == '\n' ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r");
        // Only the last line can be unended, since every earlier line stopped at a line end.
        line.unended = endLength == 0;
        take(line);
        start = end + endLength;
    }
}

void parseLines(QByteArrayView all, std::vector<IniDocument::Section>& sections)
{
    splitLines(all, false, [&](IniDocument::Line& line) {
        const std::optional<QByteArray> name = headerName(line.text);
        // The section is pushed before the line is stored, so the header becomes the first line of
        // its own section.
        if (name) sections.push_back({*name, {}});
        // The first '=' marks the key, and a line without one gets -1.
        line.equals = name ? -1 : line.text.indexOf('=');
        sections.back().lines.push_back(std::move(line));
    });
}

// --- Syntax::IniFormat ---------------------------------------------------------------------------

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the key of an IniFormat line ends and where a comment after its value starts; a line
// whose quote is left open is no key line.
void scanKeyLine(IniDocument::Line& line)
{
    const QByteArray& t = line.text;
    bool inQuotes = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        // A backslash skips the byte after it, so an escaped quote, '=' or ';' neither toggles
        // quoting nor splits the line.
        if (ch == '\\') {
            ++i;
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && ch == '=' && line.equals == -1) {
            line.equals = i;
        } else if (!inQuotes && ch == ';') {
            line.valueEnd = i;
            break;
        }
    }
    // An open quote can only be left when the loop ran to the end, so valueEnd is still -1 here.
    if (inQuotes) line.equals = -1;
    if (line.valueEnd != -1 && line.equals > line.valueEnd) line.equals = -1;
}

void parseIniFormat(QByteArrayView data, std::vector<IniDocument::Section>& sections)
{
    splitLines(data, true, [&](IniDocument::Line& line) {
        qsizetype first = 0;
        while (first < line.text.size() && isBlank(line.text[first])) ++first;
        // Any text after the ']' is dropped from the name, and with no ']' the name runs to the
        // line's end: "  [Main] ;x" names "Main".
        if (first < line.text.size() && line.text[first] == '[') {
            const QByteArrayView text = QByteArrayView(line.text).sliced(first);
            const qsizetype close = text.indexOf(']');
            const QByteArrayView name = text.sliced(1, (close == -1 ? text.size() : close) - 1);
            sections.push_back({name.trimmed().toByteArray(), {}});
        } else if (first < line.text.size() && line.text[first] != ';') {
            scanKeyLine(line);
        }
        sections.back().lines.push_back(std::move(line));
    });
}

}  // namespace

IniDocument::Section& IniDocument::Section::append(const QByteArray& key, const QByteArray& value)
{
    // The new line has an empty end, so serialize gives it the document's line end.
    lines.push_back({key + '=' + value, key.size()});
    return *this;
}

IniDocument::Section& IniDocument::Section::appendBlank()
{
    lines.push_back({});
    return *this;
}

IniDocument IniDocument::parse(QByteArrayView bytes, Syntax syntax)
{
    IniDocument doc(syntax);
    if (syntax == Syntax::Lines) {
        parseLines(bytes, doc.sections_);
    } else {
        // The mark is kept apart from the first line and put back first by serialize.
        if (bytes.startsWith("\xEF\xBB\xBF")) doc.byteOrderMark_ = bytes.first(3).toByteArray();
        parseIniFormat(bytes.sliced(doc.byteOrderMark_.size()), doc.sections_);
    }
    // The document's line end is the first one read; with none, it stays "\n".
    for (const Section& s : doc.sections_)
        for (const Line& line : s.lines)
            if (!line.end.isEmpty()) {
                doc.lineEnd_ = line.end;
                return doc;
            }
    return doc;
}

QByteArray IniDocument::serialize() const
{
    // Only the line that is still last may go without an end: if the file "a=1" had no line end
    // and "b=2" is appended, the output is "a=1\nb=2\n".
    const Line* last = nullptr;
    for (const Section& s : sections_)
        if (!s.lines.isEmpty()) last = &s.lines.back();
    QByteArray out = byteOrderMark_;
    for (const Section& s : sections_)
        for (const Line& line : s.lines) {
            out += line.text;
            out += !line.end.isEmpty() ? line.end : line.unended && &line == last ? QByteArray() : lineEnd_;
        }
    return out;
}

bool IniDocument::sameName(QByteArrayView a, QByteArrayView b) const
{
    if (syntax_ == Syntax::IniFormat) return a == b;
    // ASCII letters only, as member names are matched: other bytes are parts of UTF-8 characters.
    return equalsNoCase(std::string_view(a.data(), size_t(a.size())), std::string_view(b.data(), size_t(b.size())));
}

IniDocument::Section* IniDocument::find(QByteArrayView name)
{
    // Index 0 is skipped: the lines before the first header are never found by name.
    for (size_t i = 1; i < sections_.size(); ++i)
        if (sameName(sections_[i].name, name)) return &sections_[i];
    return nullptr;
}

QByteArray IniDocument::key(const Line& line) const
{
    // `line` must be a key line (equals >= 0).
    if (syntax_ == Syntax::Lines) return trimmed(QByteArrayView(line.text).first(line.equals));
    qsizetype begin = 0, end = line.equals;
    while (begin < end && isBlank(line.text[begin])) ++begin;
    while (end > begin && isBlank(line.text[end - 1])) --end;
    return line.text.sliced(begin, end - begin);
}

namespace {
qsizetype valueEnd(const IniDocument::Line& line) { return line.valueEnd == -1 ? line.text.size() : line.valueEnd; }
}  // namespace

QByteArray IniDocument::value(const Line& line) const
{
    // The value runs from just after '=' up to the comment start, or to the end of the text.
    const QByteArrayView raw = QByteArrayView(line.text).sliced(line.equals + 1, valueEnd(line) - line.equals - 1);
    return syntax_ == Syntax::Lines ? trimmed(raw) : raw.toByteArray();
}

std::optional<QByteArray> IniDocument::value(const Section& section, QByteArrayView key) const
{
    for (const Line& line : section.lines) {
        // The first matching key line wins, so later duplicates are ignored.
        if (line.equals >= 0 && sameName(this->key(line), key)) return value(line);
    }
    return std::nullopt;
}

bool IniDocument::isComment(const Line& line) const
{
    const QByteArray t = trimmed(line.text);
    return !t.isEmpty() && (t.front() == ';' || (syntax_ == Syntax::Lines && t.front() == '#'));
}

IniDocument::Section& IniDocument::appendSection(const QByteArray& name)
{
    // The header's equals is -1, so it is never read as a key line.
    sections_.push_back({name, {{'[' + name + ']', -1}}});
    return sections_.back();
}

void IniDocument::setValue(Line& line, const QByteArray& value)
{
    // For "k = old ;c" set to "new", begin moves from 3 to 4 and end from 8 to 7, giving "k = new
    // ;c"; valueEnd becomes 8 + 3 - 3 = 8.
    qsizetype begin = line.equals + 1, end = valueEnd(line);
    while (begin < end && isBlank(line.text[begin])) ++begin;
    while (end > begin && isBlank(line.text[end - 1])) --end;
    line.text = line.text.first(begin) + value + line.text.sliced(end);
    line.valueEnd = line.valueEnd == -1 ? -1 : line.valueEnd + value.size() - (end - begin);
}

void IniDocument::insertKey(Section& section, const QByteArray& key, const QByteArray& value)
{
    // Without a key line: after the header and the lines right below it.
    qsizetype after = -1;
    while (after + 1 < section.lines.size() && !trimmed(section.lines[after + 1].text).isEmpty()) ++after;
    for (qsizetype i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].equals >= 0) after = std::max(after, i);
    section.lines.insert(after + 1, Line{key + '=' + value, key.size()});
}

void IniDocument::removeSection(size_t index)
{
    // `index` must be at least 1, so that a section before it exists; the comments go to that
    // section's end in their order.
    for (const Line& line : sections_[index].lines)
        if (isComment(line)) sections_[index - 1].lines.push_back(line);
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace kg::files
