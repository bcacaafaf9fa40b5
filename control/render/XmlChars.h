#pragma once
// XML 1.0 holds no C0 control but tab, line feed and carriage return, no surrogate code point and
// neither U+FFFE nor U+FFFF: a reader refuses a whole document for one of them. A host's texts can
// hold any of them, so a written document is made readable before it goes out.
//
//   bytes = withXmlChars(svgOfTheChart);
#include <QByteArray>

namespace kg::control {

// UTF-8 text with every character XML forbids, and every byte that is no UTF-8, replaced by
// U+FFFD; all else byte for byte.
QByteArray withXmlChars(const QByteArray& utf8);

}  // namespace kg::control
