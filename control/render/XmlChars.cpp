#include "control/render/XmlChars.h"

namespace kg::control {

namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at `at` and its code point, or 0 when it is no UTF-8.
int sequence(const QByteArray& s, qsizetype at, char32_t& code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                                     : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > s.size()) return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The shortest form only, and nothing beyond U+10FFFF.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    return code < kLeast[length] || code > 0x10FFFF ? 0 : length;
}

bool allowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE) ||
           c >= 0x10000;
}
}  // namespace

QByteArray withXmlChars(const QByteArray& utf8)
{
    QByteArray out;
    qsizetype copied = 0;  // bytes of utf8 already in out, or out still empty while all are fine
    for (qsizetype at = 0; at < utf8.size();) {
        char32_t code = 0;
        const int length = sequence(utf8, at, code);
        if (length > 0 && allowed(code)) {
            at += length;
            continue;
        }
        out += QByteArrayView(utf8).sliced(copied, at - copied);
        out += kReplacement;
        at += length > 0 ? length : 1;
        copied = at;
    }
    if (copied == 0) return utf8;  // the usual case: nothing to replace, nothing copied
    out += QByteArrayView(utf8).sliced(copied);
    return out;
}

}  // namespace kg::control
