#pragma once

#include <QString>

#include <cstdint>

// A font as the settings keep it: separate values, the colour included. It
// needs Qt Core only, so settings code can hold it without widgets.
struct TFontSettings {
    QString Name;
    int Size = 0; // points; 0 or less leaves a target's size alone
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::int32_t Color = 0; // 0x00BBGGRR

    bool operator==(const TFontSettings&) const = default;
};
