#pragma once

#include <QByteArray>
#include <QSize>

namespace adstest {

// A GIF written byte by byte: a logical screen of `screen` (up to 65535 on a side) with a two-colour
// table, looping for ever, and `frames` frames that cover the whole screen but whose data give only their
// first pixel, `delayCs` hundredths of a second apart. A few dozen bytes per frame, whatever size the
// picture declares; a decoder still makes every frame at that size.
inline QByteArray handMadeGif(QSize screen, int frames, int delayCs = 10)
{
    auto little16 = [](int value) {
        return QByteArray(1, char(value & 0xff)) + QByteArray(1, char((value >> 8) & 0xff));
    };
    QByteArray gif("GIF89a");
    gif += little16(screen.width()) + little16(screen.height());
    gif += QByteArray("\x80\x00\x00", 3);                                  // a global table of two colours
    gif += QByteArray("\x00\x00\x00\xff\xff\xff", 6);                      // black, white
    gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    for (int i = 0; i < frames; ++i) {
        gif += QByteArray("\x21\xf9\x04\x00", 4) + little16(delayCs) + QByteArray("\x00\x00", 2);
        gif += QByteArray("\x2c\x00\x00\x00\x00", 5) + little16(screen.width()) + little16(screen.height()) + '\0';
        gif += QByteArray(i % 2 ? "\x02\x02\x4c\x01\x00" : "\x02\x02\x44\x01\x00", 5);  // colour 1 or 0
    }
    gif += ';';
    return gif;
}

}  // namespace adstest
