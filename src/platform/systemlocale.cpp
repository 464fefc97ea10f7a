#include "systemlocale.h"

#include <QString>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace dq::platform {

namespace {

// A program that never called setlocale runs in the "C" locale and would write the list with
// C formats whatever the user chose; take the user's settings from the environment, once.
void adoptUserLocale() {
    static const bool adopted = [] {
        const char* current = std::setlocale(LC_ALL, nullptr);
        if (current && std::strcmp(current, "C") == 0)
            std::setlocale(LC_ALL, "");
        return true;
    }();
    Q_UNUSED(adopted);
}

// The first character of a string in the locale's character set; some locales use a separator
// outside ASCII, written as several bytes.
QChar firstCharacter(const char* text, QChar fallback) {
    if (!text || !*text)
        return fallback;
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text, std::strlen(text), &state);
    if (used == 0 || used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2))
        return fallback;
    const auto code = static_cast<char32_t>(wide);
    if (QChar::requiresSurrogates(code) || QChar::isSurrogate(code))
        return fallback;
    return QChar(static_cast<char16_t>(code));
}

} // namespace

TextLocale SystemTextLocale() {
    adoptUserLocale();
    TextLocale locale;
    if (const std::lconv* conv = std::localeconv())
        locale.decimalPoint = firstCharacter(conv->decimal_point, locale.decimalPoint);
    // An empty format would leave the header without a date or time; keep strftime's own then.
    const QString date = QString::fromLocal8Bit(nl_langinfo(D_FMT));
    if (!date.isEmpty())
        locale.shortDateFormat = date;
    const QString time = QString::fromLocal8Bit(nl_langinfo(T_FMT));
    if (!time.isEmpty())
        locale.longTimeFormat = time;
    return locale;
}

} // namespace dq::platform
