#include "teststand/RawIni.h"

#include <QHash>

#include <QStringDecoder>
#include <algorithm>

#include "files/IniDocument.h"

namespace kg::teststand::rawini {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Keys as IniFormat looks them up: parts joined by single slashes.
QString normalizedKey(const QString& key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

}  // namespace

QString fromUtf8Text(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray escapeValue(const QString& input)
{
    const QString text = input.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + input : input;
    QByteArray out;
    out.reserve(text.size() + 8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;  // after \xNN a hex digit would join the escape
    for (qsizetype i = 0; i < text.size();) {
        const char16_t ch = text.at(i).unicode();
        if (ch >= 0x80) {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j).unicode() >= 0x80) ++j;
            out += text.mid(i, j - i).toUtf8();
            escapeNextIfDigit = false;
            i = j;
            continue;
        }
        ++i;
        const char c = static_cast<char>(ch);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case '\0': out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\': out += '\\'; out += c; break;
        default:
            if (ch <= 0x1F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                out += c;
            }
        }
    }
    if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

QString unescapeValue(const QByteArray& raw, bool* stored)
{
    static const char escapeCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const int n = static_cast<int>(raw.size());
    QString out;
    int i = 0;
    bool inQuotes = false;
    bool quoted = false;    // a value with quotes keeps its trailing blanks
    qsizetype keep = 0;     // trailing blanks before this length came from escapes: kept
    auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t')) ++i;
        keep = out.size();
    };
    skipBlanks();
    while (i < n) {
        const char ch = raw[i];
        if (ch == '\\') {
            if (++i >= n) break;
            const char e = raw[i++];
            bool known = false;
            for (const auto& code : escapeCodes)
                if (e == code[0]) {
                    out += QLatin1Char(code[1]);
                    known = true;
                    break;
                }
            if (!known) {
                if (e == 'x' || (e >= '0' && e <= '7')) {
                    const bool hex = e == 'x';
                    if (hex && (i >= n || !isHexDigit(raw[i]))) {
                        keep = out.size();
                        continue;
                    }
                    uint code = hex ? 0 : static_cast<uint>(e - '0');
                    while (i < n && (hex ? isHexDigit(raw[i]) : (raw[i] >= '0' && raw[i] <= '7'))) {
                        code = hex ? code * 16 + static_cast<uint>(hexValue(raw[i])) : code * 8 + static_cast<uint>(raw[i] - '0');
                        code &= 0xFFFF;
                        ++i;
                    }
                    out += QChar(static_cast<char16_t>(code));
                } else if ((e == '\n' || e == '\r') && i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
                    ++i;  // an escaped line end of two characters
                }
                // any other escaped character is dropped, as IniFormat drops it
            }
            keep = out.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipBlanks();
        } else {
            int j = i + 1;
            while (j < n && raw[j] != '\\' && raw[j] != '"') ++j;
            out += fromUtf8Text(QByteArrayView(raw.constData() + i, j - i));
            i = j;
        }
    }
    if (!quoted)
        while (out.size() > keep && (out.back() == QLatin1Char(' ') || out.back() == QLatin1Char('\t'))) out.chop(1);

    *stored = true;
    if (out.startsWith(QLatin1Char('@'))) {
        if (out == QLatin1String("@Invalid()")) {
            *stored = false;
            return {};
        }
        if (out.startsWith(QLatin1String("@@"))) return out.mid(1);
        if (out.startsWith(QLatin1String("@ByteArray(")) && out.endsWith(QLatin1Char(')')))
            return out.mid(11, out.size() - 12);
    }
    return out;
}

QByteArray escapeKey(const QString& key)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(key.size());
    for (QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hexDigits[ch / 16];
            out += hexDigits[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += hexDigits[(ch >> shift) & 0xF];
        }
    }
    return out;
}

QString unescapeKey(const QByteArray& raw)
{
    QString out;
    const int n = static_cast<int>(raw.size());
    int i = 0;
    while (i < n) {
        const char ch = raw[i];
        if (ch == '\\') {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%' && i + 1 < n) {
            const int digits = raw[i + 1] == 'U' ? 4 : 2;
            const int first = i + 1 + (digits == 4 ? 1 : 0);
            bool ok = first + digits <= n;
            char16_t code = 0;
            for (int k = first; ok && k < first + digits; ++k) {
                ok = isHexDigit(raw[k]);
                if (ok) code = static_cast<char16_t>(code * 16 + hexValue(raw[k]));
            }
            if (ok) {
                out += QChar(code);
                i = first + digits;
                continue;
            }
        }
        // Plain bytes up to the next escape, read as UTF-8 (a hand-written key may hold any text).
        int j = i + 1;
        while (j < n && raw[j] != '\\' && raw[j] != '%') ++j;
        out += fromUtf8Text(QByteArrayView(raw.constData() + i, j - i));
        i = j;
    }
    return out;
}

namespace {

using files::IniDocument;

// What a section's keys are under: "" for [General] and the lines before the first header.
QString ownerOf(const IniDocument& doc, const IniDocument::Section& s)
{
    if (&s == &doc.sections().front() || qstricmp(s.name.constData(), "general") == 0) return {};
    return qstricmp(s.name.constData(), "%general") == 0 ? QStringLiteral("General") : unescapeKey(s.name);
}

// Each key line that stores a value, in file order, with its whole key and its text.
template <class Take>
void forEachEntry(IniDocument& doc, Take take)
{
    for (IniDocument::Section& s : doc.sections()) {
        const QString owner = ownerOf(doc, s);
        const QString prefix = owner.isEmpty() ? QString() : owner + QLatin1Char('/');
        for (IniDocument::Line& line : s.lines) {
            if (line.equals == -1) continue;  // neither a section nor a key: kept, but not read
            const QString key = normalizedKey(prefix + unescapeKey(doc.key(line)));
            bool stored = false;
            const QString value = unescapeValue(doc.value(line), &stored);
            if (stored && !key.isEmpty()) take(key, value, line);
        }
    }
}

// A section name as IniFormat writes it. One named like IniFormat's keyless [General] in any
// case gets its first letter escaped, or it would read back as keys without a section.
QByteArray sectionName(const QString& owner)
{
    if (owner.isEmpty()) return "General";
    if (owner == QLatin1String("General")) return "%General";
    const QByteArray name = escapeKey(owner);
    if (owner.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return QByteArray("%") + QByteArray::number(owner.at(0).unicode(), 16).toUpper() + name.mid(1);
    return name;
}

// Adds `key` (normalized), which the file does not store yet, after the last key of its section,
// or in a new section at the end.
void addKey(IniDocument& doc, const QString& key, const QString& text)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    const QString owner = slash < 0 ? QString() : key.left(slash);
    IniDocument::Section* section = nullptr;
    for (size_t i = 1; i < doc.sections().size(); ++i)
        if (ownerOf(doc, doc.sections()[i]) == owner) section = &doc.sections()[i];
    if (!section) {
        // A blank line before it keeps the sections apart.
        const std::vector<IniDocument::Section>& all = doc.sections();
        const auto last = std::find_if(all.rbegin(), all.rend(), [](const auto& s) { return !s.lines.isEmpty(); });
        if (last != all.rend() && !last->lines.back().text.trimmed().isEmpty()) doc.sections().back().appendBlank();
        section = &doc.appendSection(sectionName(owner));
    }
    doc.insertKey(*section, escapeKey(key.mid(slash + 1)), escapeValue(text));
}

}  // namespace

Entries entriesOf(QByteArrayView fileText)
{
    IniDocument doc = IniDocument::parse(fileText, IniDocument::Syntax::IniFormat);
    Entries map;
    forEachEntry(doc, [&](const QString& key, const QString& value, const IniDocument::Line&) { map.insert(key, value); });
    return map;
}

QByteArray withEntries(QByteArrayView fileText, const std::vector<std::pair<QString, QString>>& entries)
{
    IniDocument doc = IniDocument::parse(fileText, IniDocument::Syntax::IniFormat);
    // The line of each key stored already (the last of its key) is found in one pass over the
    // file, not one pass a key: a large file is read once. Only then are new keys added, since
    // adding lines moves the others.
    QHash<QString, std::pair<IniDocument::Line*, QString>> lines;
    for (const auto& entry : entries) lines.insert(normalizedKey(entry.first), {nullptr, QString()});
    forEachEntry(doc, [&](const QString& k, const QString& v, IniDocument::Line& line) {
        const auto it = lines.find(k);
        if (it != lines.end()) *it = {&line, v};
    });
    // New keys in the order first given, each with the last text given for it.
    std::vector<QString> added;
    QHash<QString, QString> addedTexts;
    for (const auto& entry : entries) {
        const QString key = normalizedKey(entry.first);
        auto& [line, stored] = lines[key];
        if (!line) {
            if (!addedTexts.contains(key)) added.push_back(key);
            addedTexts.insert(key, entry.second);
        } else if (stored != entry.second) {
            doc.setValue(*line, escapeValue(entry.second));
            stored = entry.second;
        }
    }
    for (const QString& key : added) addKey(doc, key, addedTexts.value(key));
    return doc.serialize();
}

}  // namespace kg::teststand::rawini
