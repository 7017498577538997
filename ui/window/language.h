#pragma once
// The window's language. The texts in the sources are the Chinese ones, so
// Chinese needs no translation of the program's own; Qt's standard buttons
// and file dialogs get Qt's Chinese texts. English loads the program's
// English texts and leaves Qt's own in English.
//
// Convention for every text a window shows: tr("中文") in a QObject, or
// QCoreApplication::translate("Context", "中文") elsewhere, with the Chinese
// text as the source; its English goes into translations/torvex_en.ts
// (scripts/update-translations adds new texts there). Setting keys, bytes on
// the link and the platform's own error texts are never translated.

#include <QString>
#include <cstdint>

namespace torvex {

enum class Language : std::int32_t { Chinese = 0, English = 1 };

// Replaces the translators the application has for `language`; false when a
// translation could not be loaded (the texts then stay Chinese).
bool installLanguage(Language language);
[[nodiscard]] Language installedLanguage();

// A language's own name, as its menu entry shows it in either language.
[[nodiscard]] QString languageName(Language language);

// The settings file's number for a language and back; anything unknown is Chinese.
[[nodiscard]] Language languageFromSetting(std::int32_t value);

} // namespace torvex
