/*
 * Holds at most one translator for the program's texts and one for Qt's, and swaps them when the
 * language changes. installLanguage empties both slots, records the choice and loads the one file
 * that language needs; installedLanguage reads the record back from the same static state.
 */
#include "ui/window/language.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace torvex {

namespace {

// The translators in use; a new language removes them before it installs its own.
struct InstalledTranslators {
    Language language = Language::Chinese;
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

InstalledTranslators& installed() {
    static InstalledTranslators translators;
    return translators;
}

std::unique_ptr<QTranslator> loaded(const QString& name) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, QStringLiteral(":/torvex/translations")))
        return nullptr;
    // Qt keeps only the pointer and takes no ownership, so the returned object must stay alive for
    // as long as it is installed.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

bool installLanguage(Language language) {
    InstalledTranslators& now = installed();
    for (auto* old : {&now.program, &now.qt}) {
        if (*old)
            QCoreApplication::removeTranslator(old->get());
        old->reset();
    }
    // Recorded before loading, so installedLanguage() gives the requested language even when this
    // call returns false.
    now.language = language;
    if (language == Language::English) {
        now.program = loaded(QStringLiteral("torvex_en"));
        return now.program != nullptr;
    }
    now.qt = loaded(QStringLiteral("qtbase_zh_CN"));
    return now.qt != nullptr;
}

Language installedLanguage() {
    return installed().language;
}

QString languageName(Language language) {
    return language == Language::English ? QStringLiteral("English")
                                         : QString::fromUtf8("中文");
}

Language languageFromSetting(std::int32_t value) {
    // 1 gives English; 0, 2 or -1 all give Chinese.
    return value == static_cast<std::int32_t>(Language::English) ? Language::English
                                                                : Language::Chinese;
}

} // namespace torvex
