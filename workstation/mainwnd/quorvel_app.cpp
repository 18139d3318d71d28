/*
 * Builds the workstation's start-up state, opens records into its single frame and composes the
 * About box. InitInstance must run first, since it creates the profile, the recent-file list and
 * the frame that the other methods use; the frame gets raw pointers to the first two and calls
 * back into this object to open documents. A start with "/p" runs through the same set-up, then
 * prints and returns false. OpenDocumentFile serves both the command line and the frame.
 */
#include "workstation/mainwnd/quorvel_app.h"

#include <sys/stat.h>
#include <fcntl.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

#include "platform/paths.h"
#include "workstation/core/language.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/slot_channel.h"
#include "workstation/mainwnd/ui_text.h"

namespace fs = std::filesystem;

namespace {

constexpr char kVersion[] = "7.7.07";

// "%d-%.2d-%.2d  %.2d:%.2d:%.2d" of a file time (local time).
std::string FileTimeText(const char* format, const std::string& name, std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // The buffer holds 255 bytes and a terminator; with a very long file name snprintf cuts the end
  // of the line, which is where the date stands.
  char text[256];
  // The format must take one string and then six integers, in this order. tm counts years from
  // 1900 and months from 0, so tm_year 124 and tm_mon 0 print as 2024-01.
  std::snprintf(text, sizeof text, format, name.c_str(), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

CQuorvelApp::CQuorvelApp(const ViewRegistry& registry, Options options)
    : m_registry(registry), m_options(std::move(options)) {}

CQuorvelApp::CQuorvelApp(const ViewRegistry& registry) : CQuorvelApp(registry, Options{}) {}

// The channel goes first because its handler uses m_pFrame without a check; a command arriving
// after the frame was gone would dereference null. The slot is given up last, once the frame no
// longer exists.
CQuorvelApp::~CQuorvelApp() {
  m_pChannel.reset();
  m_pFrame.reset();
  m_slot.Release();
}

// Null until InitInstance has created the frame.
CQuorvelDoc* CQuorvelApp::Document() const { return m_pFrame ? &m_pFrame->Document() : nullptr; }

bool CQuorvelApp::InitInstance(const std::vector<std::string>& args) {
  m_strProgramDir = platform::ProgramFolder();
  m_pProfile = std::make_unique<platform::Profile>(platform::Profile::DefaultPath());
  m_pRecent = std::make_unique<platform::RecentFileList>(*m_pProfile, platform::RecentFileList::kMaxEntries);
  m_pRecent->Load();

  TheTextCatalogue().SetProgramFolder(m_strProgramDir);
  // The prompt has no parent window yet at this point, as the frame is created further down.
  const int language = StartUpLanguage(m_pProfile->GetInt("Options", "Language", 0), m_prompt);
  InstallInterfaceTranslations(language, m_strProgramDir, TheTextCatalogue().LanguageDll());

  const int slot = m_slot.Acquire(m_options.slotFolder);

  CMainFrame::Services services;
  services.profile = m_pProfile.get();
  services.registry = &m_registry;
  services.workers = m_options.workers;
  services.recent = m_pRecent.get();
  services.programFolder = m_strProgramDir;
  services.instanceSlot = slot;
  services.openDocument = [this](const fs::path& path) { return OpenDocumentFile(path); };
  services.about = [this] { OnAppAbout(); };
  m_pFrame = std::make_unique<CMainFrame>(services);
  m_prompt.SetParent(m_pFrame.get());

  // The command line: a record to open, or "/p" with a record to print.
  bool print = false;
  fs::path record;
  // The first argument that does not begin with '-' becomes the record and later ones are ignored:
  // "/p a.kx7 b.kx7" prints a.kx7. An absolute path also begins with '/', so just the exact text
  // "/p" is taken as the switch. "/p" without a record is an ordinary start.
  for (const std::string& a : args) {
    if (a == "/p" || a == "-p")
      print = true;
    else if (!a.empty() && a[0] != '-' && record.empty())
      record = a;
  }

  if (m_options.show) {
    if (m_pProfile->GetInt("Sizes", "Maximized", 0) != 0)
      m_pFrame->showMaximized();
    else
      m_pFrame->show();
  }
  m_pFrame->setAcceptDrops(true);
  if (slot >= 1) {
    // Kept for the tools that read it; the slots themselves are the lock files.
    static_cast<void>(m_pProfile->WriteInt("Mutex", SlotName(slot), static_cast<int>(m_pFrame->winId() & 0x7fffffff)));
    // The instance before this one is told, and this one listens for the next.
    if (const int command = SlotChannel::CommandForPrevious(slot))
      SlotChannel::Send(m_options.slotFolder, slot - 1, command);
    // The number received from another instance is executed as a command of this frame.
    m_pChannel = std::make_unique<SlotChannel>([this](int id) { m_pFrame->Router().Execute(id); });
    m_pChannel->Listen(m_options.slotFolder, slot);
  }

  if (!record.empty()) {
    // An ordinary start goes on with no record when the open fails; a print start ends here, with
    // the exit code still 1.
    if (!OpenDocumentFile(record)) return !print;
    if (print) {
      // Printed without a dialog (to a PDF beside the record when the
      // machine has no printer).
      m_pFrame->Router().Execute(ID_FILE_PRINT_DIRECT);
      m_nStartExitCode = 0;
      return false;
    }
  }
  return true;
}

// The recent list, title and tab change after a successful open, so a cancelled save or a failed
// open leaves them as they were.
bool CQuorvelApp::OpenDocumentFile(const fs::path& path) {
  if (!m_pFrame) return false;
  CQuorvelDoc& doc = m_pFrame->Document();
  if (!doc.SaveModified()) return false;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (!doc.OnOpenDocument(ec ? path : absolute)) return false;
  m_pRecent->Add(doc.PathName());
  m_pRecent->Save();
  m_pFrame->m_bTitleDone = 0;
  m_pFrame->TitleStep();
  m_pFrame->NoteRecordInSearchList(true);
  if (doc.HasRecord()) m_pFrame->ActivateTab(kTabClassifier);
  return true;
}

std::vector<std::string> CQuorvelApp::AboutLines() const {
  std::vector<std::string> lines;
  std::error_code ec;
  const fs::space_info space = fs::space(m_strProgramDir.empty() ? fs::path(".") : m_strProgramDir, ec);
  char text[256];
  // Whole megabytes, rounded down: 1610612736 bytes give 1536. A failed query shows 0.
  const long long mb = ec ? 0 : static_cast<long long>(space.available / (1024 * 1024));
  std::snprintf(text, sizeof text, "Свободного места: %lld Мб", mb);
  lines.push_back(text);
  lines.push_back(std::string("  версия ") + kVersion);
  const fs::path exe = platform::ExecutablePath();
  const std::string name = exe.filename().string();
  struct statx sx = {};
  if (statx(AT_FDCWD, exe.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
    // Not every file system records a creation time; without it the modification time stands in,
    // and both lines show the same moment.
    const std::time_t created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    lines.push_back(FileTimeText("Время создания %s  %d-%.2d-%.2d  %.2d:%.2d:%.2d", name, created));
    lines.push_back(FileTimeText("Время записи %s  %d-%.2d-%.2d  %.2d:%.2d:%.2d", name, sx.stx_mtime.tv_sec));
  }
  // The profile is checked because it does not exist before InitInstance.
  const std::string device = m_pProfile ? m_pProfile->GetString("BlueTooth", "Ver") : std::string();
  if (!device.empty()) lines.push_back(" Номер прибора и версия последнего регистратора " + device);
  return lines;
}

void CQuorvelApp::OnAppAbout() {
  QDialog box(m_pFrame.get());
  box.setWindowTitle("О программе");
  auto* layout = new QVBoxLayout(&box);
  auto* title = new QLabel("<b>Velmora</b>", &box);
  layout->addWidget(title);
  for (const std::string& line : AboutLines()) layout->addWidget(new QLabel(QString::fromStdString(line), &box));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  // These platforms have no user to press OK, so exec() would never return. The box has been built
  // in full by then.
  if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") return;
  box.exec();
}
