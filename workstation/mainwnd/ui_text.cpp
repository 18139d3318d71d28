/*
 * Looks up the Russian source texts in the installed translators and swaps those translators when
 * the interface language changes. Both lookups go through Qt's application-wide list, so texts
 * fetched before a change keep their old language.
 */
#include "workstation/mainwnd/ui_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include "platform/paths.h"

QString Tr(std::string_view russian) {
  // A string_view need not end in a zero byte, which translate() requires, hence the copy.
  const std::string source(russian);
  return QCoreApplication::translate("Velmora", source.c_str());
}

std::string TrU8(std::string_view russian) { return Tr(russian).toStdString(); }

bool InstallInterfaceTranslations(int language, const std::filesystem::path& programFolder,
                                  const std::string& translationFile) {
  // Qt does not take ownership of an installed translator, so these statics keep both alive
  // between calls.
  static std::unique_ptr<QTranslator> toolkit, program;
  for (std::unique_ptr<QTranslator>* t : {&toolkit, &program})
    if (*t) {
      QCoreApplication::removeTranslator(t->get());
      t->reset();
    }
  const QString code = language == 1 ? "uk" : "ru";
  QLocale::setDefault(QLocale(language == 1 ? QLocale::Ukrainian : QLocale::Russian));
  toolkit = std::make_unique<QTranslator>();
  if (toolkit->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(toolkit.get());
  else
    toolkit.reset();
  // For Russian the result is false even when the toolkit's translation was installed.
  if (language != 1 || translationFile.empty()) return false;
  // Only a translation file of the program folder, by its file name.
  const std::filesystem::path name = std::filesystem::path(translationFile).filename();
  const std::optional<std::filesystem::path> file = platform::FindFileNoCase(programFolder, name.string());
  if (!file || name.extension() != ".qm") return false;
  program = std::make_unique<QTranslator>();
  if (!program->load(QString::fromStdString(file->string()))) {
    program.reset();
    return false;
  }
  QCoreApplication::installTranslator(program.get());
  return true;
}
