// Both editing sheets open on one configuration, driven by a random user who
// also works the main window: files opened, started and saved, the program
// closed, the frame (simulated, over a pseudo-terminal) taken on-line and
// falling silent during an Apply. After every action each current page of
// either sheet must show exactly what a fresh page filled from the working
// image shows, the image may differ from the snapshot only while the modified
// flag is set, an action the program refused must leave the image and the
// flag as they were, and on-line with nothing pending the frame must hold
// what the program sends it; the file and frame actions check their own
// outcome besides. A failing seed is shrunk to the shortest action list that
// still fails the same way.
//
// CI runs the fixed seeds below. A longer run:
//   ORVEDIT_RANDOM_SEEDS=300 ORVEDIT_RANDOM_STEPS=150 ./sheets_guitest_both_sheets_random
// (ORVEDIT_RANDOM_SEED=n runs that one seed only; see the README for a
// parallel run).
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "app/FrameSequencesImpl.h"
#include "configure/CfgKeyAsgnPg720.h"
#include "configure/ConfigureInstall.h"
#include "configure/KeyStripListDlg.h"
#include "configure/SelectedStationDlg.h"
#include "model/ImageLayout.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
#include "tests/framesim/FrameSimulator.h"
#include "tests/sheets/sheet_random_user.h"
#include "tests/sheets/sheet_studio.h"
#include "tests/sheets/sheet_view_mirror.h"

using namespace sheetcheck;

namespace {

struct Action {
    int kind = 0;
    std::uint32_t seed = 0;
};

struct Failure {
    std::size_t step = 0;  // index of the action after which it showed
    std::string kind;      // what failed, without values: the shrink keeps it
    std::string message;
};

class Session;
using ActionRun = std::string (*)(Session&, Dice&);

struct ActionKind {
    const char* name;
    int weight;
    ActionRun run;
    int answer = platform::IDYES;  // to every question the action brings up, or kMixedAnswers
    bool meetsKnownFault = false;  // see kLeaveOutKnownFaults
    bool on = true;                // off: left out of the random mix
};

// Each question of the action draws its own answer: Yes, No or Cancel.
constexpr int kMixedAnswers = -1;

// Kinds marked in the table meet a fault that is known and being mended;
// while this is set they are left out, so that the seeds can look past it.
constexpr bool kLeaveOutKnownFaults = false;

constexpr const char* kDiscardQuestion =
    "Warning:  All changes to the Configuration that have not been applied with be discarded.  Continue?";
// Questions whose No declines only a part of the edit: the new port
// function stays, without the defaults or without the reset; the command
// that asks whether to save goes on without saving; Save As goes off-line.
constexpr const char* kPartQuestions[] = {
    "Set default configuration parameters for this port function?  (These parameters can be viewed and edited "
    "from the Configure - Applications screen.)",
    "Do you want all previous configuration information for this port (including system key assignments)  to be "
    "reset to defaults?",
    "Should this file name become the new default for this configuration?",
};
constexpr const char* kSaveQuestion = "The current configuration file has changed and not been saved.\n Save changes?";
constexpr const char* kSendFailed = "ERROR: Could not transfer Configuration to frame!";

// Push buttons a random user may press: none of them opens a window.
constexpr int kRestoreDefaults = 1191;  // Local Preferences
constexpr int kSafeButtons[] = {
    1162,  // Groups: Select New
    1216,  // Configure Attachments: Select New
    1148,  // DTMF Access: Select New
    1420,  // Setup Attachments: Edit Source-Destination
    1421,  // Setup Attachments: End Edits
};

// The started application of a test, open to the session that drives it.
class SheetsApp : public AppTest {
public:
    using AppTest::app;
    using AppTest::boxes;
    using AppTest::Create;
    using AppTest::dir;
    using AppTest::files;
    using AppTest::Frame;
    using AppTest::Start;
    using AppTest::Stop;
    using AppTest::View;
    // The program talks to a simulated frame when it goes on-line.
    framesim::FrameSimulator frame;
    CFrameSequencesImpl sequences;
};

// What the frame holds in its operating configuration.
inline CConfigImage FrameImage(const framesim::FrameSimulator& frame) {
    CConfigImage image(0);
    const std::vector<std::uint8_t> bytes = frame.Image(frame.OperatingConfig());
    std::copy_n(bytes.data(), std::min(bytes.size(), CConfigImage::Size()), image.Data());
    return image;
}

// The first byte, in the regions that sending the changes covers, where the
// two images differ; empty when they agree. Unless asked for all ports, the
// blocks of a port without a function in either are left out: going on-line
// does not read them, and the frame does not operate them.
inline std::string SentRegionDiffers(const CConfigImage& a, const CConfigImage& b, bool allPorts = false) {
    namespace L = model::layout;
    auto unused = [&](const model::Region& r, std::size_t i) {
        if (allPorts) return false;
        if (r.first != L::StationKeys.first && r.first != L::PortLabelRelation.first && r.first != L::PortSettings.first)
            return false;
        const int port = int((i - r.base()) / r.elementSize);
        return a.GetPortFunction(port) == 0 && b.GetPortFunction(port) == 0;
    };
    for (const model::Region& r :
         {L::LabelKinds, L::SystemBlock, L::TalkLabels, L::ListenLabels, L::AttachmentFlags, L::AutoDialSequences,
          L::Routes, L::GlobalLabelOptions, L::PortPriorities, L::FixedGroupMembers, L::AttachmentTable,
          L::StationKeys, L::PortLabelRelation, L::PortSettings, L::AliasTalkLabels, L::AliasListenLabels,
          L::LinkAvailability, L::LinkingSetup})
        for (std::size_t i = r.first; i < r.end(); ++i)
            if (a.Byte(i) != b.Byte(i) && !unused(r, i)) {
                char text[120];
                std::snprintf(text, sizeof text, "%s byte %zu is 0x%02X, expected 0x%02X", std::string(r.name).c_str(),
                              i, a.Byte(i), b.Byte(i));
                return text;
            }
    return {};
}

// The image as a file holds it: its bytes from the version byte to the end of
// the port keys, the file's own path aside.
inline std::string FileBytesDiffer(const CConfigImage& a, const CConfigImage& b) {
    namespace L = model::layout;
    for (std::size_t i = L::VersionByte.first; i < L::StationKeys.end(); ++i)
        if (a.Byte(i) != b.Byte(i) && (i < L::TemplateFileName.first || i >= L::TemplateFileName.end())) {
            char text[96];
            std::snprintf(text, sizeof text, "byte %zu is 0x%02X, expected 0x%02X", i, a.Byte(i), b.Byte(i));
            return text;
        }
    return {};
}

// Files a user opens and saves: the studio, another configuration, a file
// that is none, a name that does not exist.
struct StudioFiles {
    std::string studio, other, broken, missing, unwritable;
};

// The studio as another technician left it: a label, a key, a code and a
// port function changed.
inline void ChangeStudio(CConfigImage& img) {
    img.SetLabelText(2, "CAM9", 1);
    img.SetKeyTalkLabel(1, 3, 1, 4);
    img.SetKeyListenLabel(1, 3, 4);
    img.SetInwardCodeTalkLabel(10, 30, 1, 2);
    img.SetPortFunction(16, model::portfn::FourWire);
    img.ApplyPortFunctionDefaults(16);
}

class Session {
public:
    explicit Session(SheetsApp& env) : m_env(env), m_answers(env.boxes) {}

    QuestionAnswers& Answers() { return m_answers; }


    // Fresh application, the studio in its file and in the frame, both
    // sheets open on their first page.
    bool Open() {
        m_env.Stop();
        m_env.boxes.Clear();
        m_answers.Clear();
        // Sort orders and widths left by an earlier run would make a replay
        // of the same actions sort otherwise.
        std::remove(m_env.dir.file("SortOrders.Dat").c_str());
        std::remove(m_env.dir.file("ColumnSizes.Dat").c_str());
        m_env.Create(false);
        m_env.app->SetFrameSequences(&m_env.sequences);
        if (!m_env.Start({"/K"})) return false;
        m_env.app->Settings()->m_strSerialPort = m_env.frame.PortPath();
        m_env.app->Settings()->m_nBaudRate = 115200;
        m_env.app->Settings()->m_nNetworkDelay = 0;
        m_env.app->Settings()->m_bEnableKatakana = 1;
        InstallSetup(*m_env.app);
        InstallConfigure(*m_env.app);
        m_files = {m_env.dir.file("studio.cfg"), m_env.dir.file("other.cfg"), m_env.dir.file("broken.cfg"),
                   m_env.dir.file("missing.cfg"), m_env.dir.file("no-folder/x.cfg")};
        std::remove(m_files.missing.c_str());
        m_env.app->SetFilePath(m_files.studio);
        BuildStudio(*g_pConfig);
        g_pConfig->SetTemplateFileName(m_files.studio);
        if (!g_pConfig->SaveConfigFile(m_files.studio)) return false;
        CConfigImage other(*g_pConfig);
        ChangeStudio(other);
        if (!other.SaveConfigFile(m_files.other)) return false;
        std::ofstream(m_files.broken, std::ios::binary) << "not a configuration";
        m_env.frame.ClearFaults();
        m_env.frame.SetImage(0, g_pConfig->Data());
        m_env.frame.SetOperatingConfig(0);
        g_pConfigSnapshot->CopyFrom(*g_pConfig);
        m_env.app->SetModified(false);
        CKeyStripListDlg::TrackMenu() = [this](QMenu& menu) -> QAction* { return PickMenuItem(menu); };
        CKeyStripListDlg::RunModal() = [](QDialog&) { return 0; };
        m_env.View()->ShowSetupSheet(0);
        m_env.View()->ShowConfigSheet(0);
        Settle();
        m_verified.clear();
        m_frameMayDiffer = false;
        LastActiveSheet() = nullptr;
        return SheetOf(true) && SheetOf(false);
    }
    void Close() {
        CKeyStripListDlg::TrackMenu() = [](QMenu& m) { return m.exec(QCursor::pos()); };
        CKeyStripListDlg::RunModal() = [](QDialog& d) { return d.exec(); };
        m_env.Stop();
    }

    // Runs the actions, checking after each; the first failure or none.
    std::optional<Failure> Play(const std::vector<Action>& actions, const std::vector<ActionKind>& kinds,
                                std::vector<std::string>* said) {
        if (!Open()) return Failure{0, "open", "the sheets did not open"};
        std::optional<Failure> failure = Check(nullptr);
        for (std::size_t i = 0; i < actions.size() && !failure; ++i) {
            const ActionKind& kind = kinds[std::size_t(actions[i].kind)];
            Dice dice(actions[i].seed);
            Dice answers(actions[i].seed ^ 0x5A5A5A5Au);
            m_answers.answer = kind.answer;
            m_answers.mixed = kind.answer == kMixedAnswers ? &answers : nullptr;
            const Before before{*g_pConfig, GetApp()->IsModified()};
            const std::size_t boxesBefore = m_env.boxes.Shown().size();
            m_chosenMenuDice = &dice;
            m_actionFailure.reset();
            m_checksItself = false;
            if (LastActiveSheet() && LastActiveSheet() != SheetOf(true) && LastActiveSheet() != SheetOf(false))
                LastActiveSheet() = nullptr;  // closed since
            std::string text = kind.run(*this, dice);
            Settle();
            m_chosenMenuDice = nullptr;
            m_wantedMenuCommand = 0;
            for (std::size_t b = boxesBefore; b < m_env.boxes.Shown().size(); ++b)
                text += " [box \"" + m_env.boxes.Shown()[b].text + "\"" + Answered(b) + "]";
            if (said) said->push_back(std::string(kind.name) + " #" + std::to_string(actions[i].seed) + ": " + text);
            before.refused = !m_checksItself && Refused(boxesBefore);
            Tally& tally = m_tally[kind.name];
            ++tally.drawn;
            tally.done += !text.empty();
            tally.changed += !(before.image == *g_pConfig);
            failure = m_actionFailure ? m_actionFailure : Check(&before);
            if (failure) failure->step = i;
        }
        Close();
        return failure;
    }

    std::string Answered(std::size_t box) const {
        switch (m_answers.Given(box)) {
            case platform::IDYES: return " Yes";
            case platform::IDNO: return " No";
            case platform::IDCANCEL: return " Cancel";
            default: return "";
        }
    }

    std::optional<Failure> CheckNow() { return Check(nullptr); }

    QAction* PickMenuItem(QMenu& menu) {
        if (!m_chosenMenuDice) return nullptr;
        if (m_wantedMenuCommand) {
            for (QAction* a : menu.actions())
                if (!a->isSeparator() && a->isEnabled() && a->data().toInt() == m_wantedMenuCommand) {
                    m_menuText = a->text().toStdString();
                    return a;
                }
            return nullptr;
        }
        std::vector<QAction*> items;
        for (QAction* a : menu.actions())
            if (!a->isSeparator() && a->isEnabled()) items.push_back(a);
        if (items.empty() || m_chosenMenuDice->Chance(15)) return nullptr;
        QAction* a = m_chosenMenuDice->Of(items);
        m_menuText = a->text().toStdString();
        return a;
    }
    std::size_t BoxCount() const { return m_env.boxes.Shown().size(); }
    std::string TakeMenuText() { return std::exchange(m_menuText, {}); }
    // The next pop-up menu gets this command chosen (or nothing, when it
    // does not offer it enabled).
    void WantMenuCommand(int id) { m_wantedMenuCommand = id; }

    SheetsApp& Env() { return m_env; }
    const StudioFiles& Files() const { return m_files; }
    const platform::BoxRequest& Box(std::size_t i) const { return m_env.boxes.Shown()[i]; }
    int AnswerOf(std::size_t box) const { return m_answers.Given(box); }
    bool Shown(std::size_t since, const std::string& text) const {
        for (std::size_t b = since; b < BoxCount(); ++b)
            if (Box(b).text == text) return true;
        return false;
    }
    // The action checks its own outcome (the rule for refusals does not fit it).
    void ChecksItself() { m_checksItself = true; }
    // Changes marked applied without being sent: the frame holds other
    // values until the program goes on-line again.
    void FrameMayDiffer(bool may) { m_frameMayDiffer = may; }
    // A failure the action itself found.
    void Expect(bool holds, const std::string& kind, const std::string& detail = {}) {
        if (!holds && !m_actionFailure) m_actionFailure = Failure{0, kind, kind + (detail.empty() ? "" : ": " + detail)};
    }

private:
    struct Before {
        CConfigImage image;
        int modified;
        mutable bool refused = false;
    };

    // The program said no: an error or warning it only reports, or a
    // question answered with No.
    bool Refused(std::size_t boxesBefore) const {
        const auto& shown = m_env.boxes.Shown();
        bool refused = false;
        for (std::size_t b = boxesBefore; b < shown.size(); ++b) {
            const platform::BoxRequest& r = shown[b];
            const bool question = QuestionAnswers::IsQuestion(r);
            if (r.text == kDiscardQuestion) continue;  // the sheet stayed open; the edit goes on
            if (std::find(std::begin(kPartQuestions), std::end(kPartQuestions), r.text) != std::end(kPartQuestions))
                continue;
            if (r.text == kSaveQuestion) {  // No goes on without saving; Cancel stops the command
                if (m_answers.Given(b) == platform::IDCANCEL) return true;
                continue;
            }
            if (question && m_answers.Given(b) == platform::IDYES) return false;
            if (question || (r.buttons == platform::BoxButtons::Ok &&
                             (r.icon == platform::BoxIcon::Error || r.icon == platform::BoxIcon::Warning)))
                refused = true;
        }
        return refused;
    }

    static std::string FirstByte(const CConfigImage& a, const CConfigImage& b) {
        for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
            if (a.Byte(i) != b.Byte(i)) {
                char text[96];
                std::snprintf(text, sizeof text, "byte %zu is 0x%02X, was 0x%02X", i, a.Byte(i), b.Byte(i));
                return text;
            }
        return "no byte";
    }

    std::optional<Failure> Check(const Before* before) {
        CORVEDITApp* app = GetApp();
        if (before && before->refused &&
            (!(before->image == *g_pConfig) || before->modified != app->IsModified()))
            return Failure{0, "refused action changed the configuration",
                           "a refused action changed the configuration: " + FirstByte(*g_pConfig, before->image) +
                               ", modified flag " + std::to_string(before->modified) + " -> " +
                               std::to_string(app->IsModified())};
        if (!app->IsModified() && !(*g_pConfig == *g_pConfigSnapshot))
            return Failure{0, "image differs from the snapshot with the modified flag clear",
                           "the image differs from the snapshot with the modified flag clear: " +
                               FirstByte(*g_pConfig, *g_pConfigSnapshot)};
        if (!app->IsOnLine()) m_frameMayDiffer = false;
        if (app->IsOnLine() && !app->IsModified() && !m_frameMayDiffer) {
            // Nothing pending: the frame holds what the program sends it.
            const std::string differs = SentRegionDiffers(FrameImage(m_env.frame), *g_pConfig);
            if (!differs.empty())
                return Failure{0, "on-line with nothing pending, the frame holds another configuration",
                               "on-line with nothing pending, the frame holds another configuration: " + differs};
        }
        for (bool setup : {true, false}) {
            CEditorSheetBase* sheet = SheetOf(setup);
            if (!sheet) continue;
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                CPropertyPage* page = sheet->GetPage(i);
                if (!page || sheet->StateOfPage(i) != PageState::Current) continue;
                if (auto f = CheckPage(setup, sheet, i, *page)) return f;
            }
        }
        return std::nullopt;
    }

    std::optional<Failure> CheckPage(bool setup, CEditorSheetBase* sheet, int index, CPropertyPage& page) {
        const std::string name = std::string(setup ? "Setup" : "Configure") + " page \"" +
                                 sheet->TabBar()->tabText(index).toStdString() + "\"";
        ViewDump shown = DumpView(&page);
        Verified& v = m_verified[name];
        if (v.image && *v.image == *g_pConfig && v.dump.size() == shown.size() &&
            Differences(v.dump, shown, 1).empty())
            return std::nullopt;  // nothing moved since it last agreed
        bool wrote = false;
        std::unique_ptr<CPropertyPage> fresh = FreshPage(setup, index, page, wrote);
        if (wrote) return Failure{0, name + " writes the image when opened", name + " writes the image when opened"};
        const std::string diff = Differences(shown, DumpView(fresh.get()));
        fresh.reset();
        if (!diff.empty()) {
            std::string where = diff.substr(0, diff.find(':'));
            const std::size_t row = where.find(" row ");
            if (row != std::string::npos) where = where.substr(0, row);
            return Failure{0, name + " " + where, name + " " + diff};
        }
        v.image = std::make_unique<CConfigImage>(*g_pConfig);
        v.dump = std::move(shown);
        return std::nullopt;
    }

public:
    // How often each kind was drawn, found something to do, changed the image.
    struct Tally {
        int drawn = 0, done = 0, changed = 0;
    };
    const std::map<std::string, Tally>& Tallies() const { return m_tally; }

private:
    std::map<std::string, Tally> m_tally;
    struct Verified {
        std::unique_ptr<CConfigImage> image;
        ViewDump dump;
    };
    SheetsApp& m_env;
    QuestionAnswers m_answers;
    StudioFiles m_files;
    Dice* m_chosenMenuDice = nullptr;
    int m_wantedMenuCommand = 0;
    std::optional<Failure> m_actionFailure;
    bool m_checksItself = false;
    bool m_frameMayDiffer = false;
    std::string m_menuText;
    std::map<std::string, Verified> m_verified;
};

// ---- the actions --------------------------------------------------------------------------

std::string SwitchTab(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.sheet) return "";
    const int index = dice.Below(t.sheet->GetPageCount());
    t.sheet->TabBar()->setCurrentIndex(index);
    return std::string(t.setup ? "Setup" : "Configure") + " tab " + t.sheet->TabBar()->tabText(index).toStdString();
}

std::string ClickCell(Session& s, Dice& dice) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec& c) {
        return c.kind != platform::GridColumnKind::List || c.editMode != 0;
    });
    if (!p.grid) return "";
    std::string said = t.Name() + " click " + CellName(p.grid, p.row, p.column);
    p.grid->UserPress(1, p.row, p.column);
    QApplication::processEvents();
    said += s.TakeMenuText();
    return said;
}

std::string ChooseListItem(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec& c) {
        return c.kind == platform::GridColumnKind::List && c.editMode == 0;
    });
    if (!p.grid) return "";
    std::string said = t.Name() + " click " + CellName(p.grid, p.row, p.column);
    p.grid->UserPress(1, p.row, p.column);
    QApplication::processEvents();
    ChooseFromOpenList(p.grid, dice, said);
    return said;
}

std::string DoubleClickCell(Session& s, Dice& dice) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec&) { return true; });
    if (!p.grid) return "";
    std::string said = t.Name() + " double-click " + CellName(p.grid, p.row, p.column);
    QPointer<platform::GridControl> grid(p.grid);
    grid->UserPress(1, p.row, p.column);
    QApplication::processEvents();
    if (grid && qobject_cast<QListWidget*>(grid->DropDownWindow()))
        QTest::keyClick(grid->DropDownWindow(), Qt::Key_Escape);
    if (grid) grid->UserDoubleClick(p.row, p.column);
    QApplication::processEvents();
    said += s.TakeMenuText();
    return said;
}

std::string RightClickCell(Session& s, Dice& dice) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec&) { return true; });
    if (!p.grid) return "";
    std::string said = t.Name() + " right-click " + CellName(p.grid, p.row, p.column);
    p.grid->UserPress(2, p.row, p.column);
    QApplication::processEvents();
    said += s.TakeMenuText();
    ChooseFromPopup(dice, said);
    return said;
}

enum class Typing { New, InUse, ThenEsc };

std::string TypeIntoCellAs(Dice& dice, Typing how) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec& c) {
        return c.editMode == 0 && c.kind == platform::GridColumnKind::Text;
    });
    if (!p.grid) return "";
    const QString text = how == Typing::InUse ? TextInUse(dice) : NewText(dice);
    std::string said = t.Name() + " type \"" + text.toStdString() + "\" into " + CellName(p.grid, p.row, p.column);
    QPointer<platform::GridControl> grid(p.grid);
    if (p.grid->CurrentRow() != p.row || p.grid->CurrentColumn() != p.column) p.grid->UserPress(1, p.row, p.column);
    QApplication::processEvents();
    if (!grid || grid->CurrentRow() != p.row || grid->CurrentColumn() != p.column) return said + ", cell not entered";
    grid->BeginEdit();
    auto* editor = qobject_cast<QLineEdit*>(grid->EditWindow());
    if (!editor) return said + ", no editor";
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    TypeKeys(editor, text);
    QPointer<QLineEdit> alive(editor);
    if (how == Typing::ThenEsc) {
        QTest::keyClick(editor, Qt::Key_Escape);
        said += ", Esc";
    }
    // Whatever is still open in a sheet still open is confirmed, so that no
    // typed text waits for a later action to commit it.
    if (alive && SheetOf(t.setup) == t.sheet && !t.sheet->IsDestroyed()) TypeKeys(alive, {}, Qt::Key_Return);
    return said;
}

std::string TypeIntoCell(Session&, Dice& dice) { return TypeIntoCellAs(dice, Typing::New); }
std::string TypeLabelInUse(Session&, Dice& dice) { return TypeIntoCellAs(dice, Typing::InUse); }
std::string TypeThenEsc(Session&, Dice& dice) { return TypeIntoCellAs(dice, Typing::ThenEsc); }

// A shown check box (ticked or cleared) or radio button (chosen), clicked.
template <class Button> std::string ClickButton(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    auto buttons = ShownControls<Button>(t.page);
    if (buttons.empty()) return "";
    Button* b = dice.Of(buttons);
    std::string said = t.Name() + " click " + ControlName(b, 0) + " \"" + b->text().toStdString() + "\"";
    b->click();
    return said;
}

std::string ChooseComboItem(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    auto combos = ShownControls<QComboBox>(t.page);
    if (combos.empty()) return "";
    QComboBox* c = dice.Of(combos);
    if (c->count() == 0) return "";
    const int i = dice.Below(c->count());
    std::string said = t.Name() + " choose \"" + c->itemText(i).toStdString() + "\" in " + ControlName(c, 0);
    c->setCurrentIndex(i);
    emit c->activated(i);
    return said;
}

std::string TypeIntoEdit(Session& s, Dice& dice) {
    Target t = ActivePage(dice);
    auto edits = ShownControls<QLineEdit>(t.page);
    if (edits.empty()) return "";
    QLineEdit* e = dice.Of(edits);
    const QString text = NewText(dice);
    std::string said = t.Name() + " type \"" + text.toStdString() + "\" into " + ControlName(e, 0);
    const QString original = e->text();
    const std::size_t boxes = s.BoxCount();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(e, &in);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    TypeKeys(e, text);
    if (dice.Chance(50)) {
        QTest::keyClick(e, Qt::Key_Return);
        said += ", Enter";
    }
    QPointer<QLineEdit> alive(e);
    auto leave = [&] {
        QFocusEvent out(QEvent::FocusOut);
        if (alive) QApplication::sendEvent(alive, &out);
    };
    leave();
    // A refused text stays in the edit for correcting; the user takes it
    // back instead.
    if (alive && s.BoxCount() != boxes && alive->text() != original) {
        alive->setText(original);
        leave();
        said += ", typing taken back";
    }
    return said;
}

std::string PressButton(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : ShownControls<QPushButton>(t.page))
        for (int id : kSafeButtons)
            if (ControlIdOf(b) == id) buttons.push_back(b);
    if (buttons.empty()) return "";
    QPushButton* b = dice.Of(buttons);
    std::string said = t.Name() + " press \"" + b->text().toStdString() + "\"";
    b->click();
    return said;
}

// On the Local Preferences page, for whichever port it shows.
std::string RestoreDefaults(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (t.setup) return "";
    t.sheet->TabBar()->setCurrentIndex(CConfigSheet::kLocalPreferences);
    t.page = t.sheet->GetActivePage();
    auto* b = qobject_cast<QPushButton*>(FindControl(t.page, kRestoreDefaults));
    if (!b || !b->isVisibleTo(t.page) || !b->isEnabled()) return "";
    b->click();
    return t.Name() + " press \"" + b->text().toStdString() + "\"";
}

std::string Apply(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.sheet || !t.sheet->ApplyButton()->isEnabled()) return "";
    t.sheet->ApplyButton()->click();
    return std::string(t.setup ? "Setup" : "Configure") + " Apply";
}

std::string Cancel(Session& s, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.sheet) return "";
    t.sheet->CancelButton()->click();
    return std::string(t.setup ? "Setup" : "Configure") + " Cancel, questions answered " +
           (s.Answers().answer == platform::IDYES ? "Yes" : "No") + (SheetOf(t.setup) ? ", still open" : "");
}

std::string Ok(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.sheet) return "";
    t.sheet->OkButton()->click();
    return std::string(t.setup ? "Setup" : "Configure") + " OK";
}

// ---- actions of the main window while the sheets are open -----------------------------------

std::string Describe(const CConfigImage& a, const CConfigImage& b) {
    for (std::size_t i = 0; i < CConfigImage::Size(); ++i)
        if (a.Byte(i) != b.Byte(i)) {
            char text[96];
            std::snprintf(text, sizeof text, "byte %zu is 0x%02X, expected 0x%02X", i, a.Byte(i), b.Byte(i));
            return text;
        }
    return "no byte";
}

// The state a file command may change, to compare after a command that did
// nothing.
struct ProgramState {
    CConfigImage image, snapshot;
    int modified = 0, online = 0;
    std::string path;
    static ProgramState Now() {
        return {*g_pConfig, *g_pConfigSnapshot, GetApp()->IsModified(), GetApp()->IsOnLine(), GetApp()->FilePath()};
    }
};
void ExpectUnchanged(Session& s, const ProgramState& was, const char* command) {
    const ProgramState now = ProgramState::Now();
    // A save that failed may have taken the file's name into the image.
    const std::string image = FileBytesDiffer(now.image, was.image), snapshot = FileBytesDiffer(now.snapshot, was.snapshot);
    s.Expect(image.empty() && snapshot.empty() && now.modified == was.modified && now.path == was.path,
             std::string(command) + " that did nothing changed the program's state",
             "image " + image + ", snapshot " + snapshot + ", modified " + std::to_string(now.modified) + ", path \"" +
                 now.path + "\"");
}
// After a load, New or Save As the configuration counts as applied.
void ExpectApplied(Session& s, const char* command) {
    s.Expect(!GetApp()->IsModified() && *g_pConfigSnapshot == *g_pConfig,
             std::string(command) + " left changes pending", Describe(*g_pConfigSnapshot, *g_pConfig));
}

std::string FileOpen(Session& s, Dice& dice) {
    LastActiveSheet() = nullptr;  // the main window's menu
    s.ChecksItself();
    const StudioFiles& f = s.Files();
    const std::string choices[] = {f.other, f.studio, f.broken, f.missing, ""};
    const std::string path = choices[dice.Below(5)];
    s.Env().files.openPath = path;
    const ProgramState was = ProgramState::Now();
    s.Env().Frame()->RunCommand(cmd::FileOpen);
    Settle();
    std::string said = "File Open \"" + path.substr(path.rfind('/') + 1) + "\"";
    CConfigImage file(0);
    if (path.empty() || path == f.broken || path == f.missing || !file.LoadConfigFile(path)) {
        ExpectUnchanged(s, was, "File Open");
        return said + ", nothing loaded";
    }
    s.Expect(FileBytesDiffer(*g_pConfig, file).empty(), "File Open did not load the file",
             FileBytesDiffer(*g_pConfig, file));
    s.Expect(GetApp()->FilePath() == path && !GetApp()->IsOnLine(), "File Open left the wrong path or on-line");
    ExpectApplied(s, "File Open");
    return said;
}

std::string FileNew(Session& s, Dice& dice) {
    LastActiveSheet() = nullptr;  // the main window's menu
    s.ChecksItself();
    const ProgramState was = ProgramState::Now();
    const std::size_t boxes = s.BoxCount();
    const bool close = !was.path.empty() && dice.Chance(50);  // File > Close runs New too
    s.Env().Frame()->RunCommand(close ? cmd::FileClose : cmd::FileNew);
    Settle();
    const std::string said = close ? "File Close" : "File New";
    const bool cancelled = s.Shown(boxes, kSaveQuestion) && s.AnswerOf(boxes) == platform::IDCANCEL;
    if (cancelled || s.Shown(boxes, "Error: Could not save the configuration file!")) {
        ExpectUnchanged(s, was, "File New");
        return said + ", cancelled";
    }
    CConfigImage fresh(0);
    fresh.ResetConfiguration();
    s.Expect(*g_pConfig == fresh, "File New did not start a new configuration", Describe(*g_pConfig, fresh));
    s.Expect(GetApp()->FilePath().empty() && !GetApp()->IsOnLine(), "File New kept a path or on-line");
    ExpectApplied(s, "File New");
    return said;
}

std::string FileSaveAs(Session& s, Dice& dice) {
    LastActiveSheet() = nullptr;  // the main window's menu
    s.ChecksItself();
    const StudioFiles& f = s.Files();
    const std::string name = "saved" + std::to_string(dice.Below(3)) + ".cfg";
    const std::string path = dice.Chance(15) ? "" : dice.Chance(10) ? f.unwritable : s.Env().dir.file(name);
    s.Env().files.savePath = path;
    const ProgramState was = ProgramState::Now();
    const std::size_t boxes = s.BoxCount();
    s.Env().Frame()->RunCommand(cmd::FileSaveAs);
    Settle();
    std::string said = "File Save As \"" + path.substr(path.rfind('/') + 1) + "\"";
    CConfigImage file(0);
    if (path.empty()) {
        ExpectUnchanged(s, was, "File Save As");
        return said + ", cancelled";
    }
    if (path == f.unwritable) {
        s.Expect(FileBytesDiffer(*g_pConfig, was.image).empty() && GetApp()->IsModified() == was.modified,
                 "a failed Save As changed the configuration or marked it applied");
        return said + ", not written";
    }
    s.Expect(file.LoadConfigFile(path) == 1 && FileBytesDiffer(file, *g_pConfig).empty(),
             "Save As did not write the image", FileBytesDiffer(file, *g_pConfig));
    s.Expect(FileBytesDiffer(*g_pConfig, was.image).empty(), "Save As changed the image",
             FileBytesDiffer(*g_pConfig, was.image));
    s.Expect(GetApp()->FilePath() == path, "Save As did not take the new path");
    ExpectApplied(s, "File Save As");
    const bool stayed = s.Shown(boxes, "Should this file name become the new default for this configuration?") &&
                        s.AnswerOf(s.BoxCount() - 1) == platform::IDYES;
    if (!stayed) s.Expect(!GetApp()->IsOnLine(), "Save As stayed on-line without being asked to");
    // Staying on-line, the frame names the file and holds it: the check after
    // every action compares them.
    return said;
}

// The main window's close box; when it closes, the program starts again on
// the studio.
std::string CloseMainWindow(Session& s, Dice&) {
    LastActiveSheet() = nullptr;  // the main window's menu
    s.ChecksItself();
    const ProgramState was = ProgramState::Now();
    std::string before;
    if (!was.path.empty()) {
        std::ifstream in(was.path, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t boxes = s.BoxCount();
    const bool closed = s.Env().Frame()->close();
    Settle();
    const int answer = s.Shown(boxes, kSaveQuestion) ? s.AnswerOf(boxes) : 0;
    if (!closed) {
        s.Expect(answer == platform::IDCANCEL || (answer == platform::IDYES && s.BoxCount() > boxes + 1),
                 "the main window stayed open unasked");
        ExpectUnchanged(s, was, "Closing the main window");
        return "close the main window, stays open";
    }
    if (!was.path.empty() && answer == platform::IDYES) {
        CConfigImage file(0);
        s.Expect(file.LoadConfigFile(was.path) == 1 && FileBytesDiffer(file, was.image).empty(),
                 "closing with Yes did not save the image", FileBytesDiffer(file, was.image));
    } else if (!was.path.empty()) {
        std::ifstream in(was.path, std::ios::binary);
        const std::string after(std::istreambuf_iterator<char>(in), {});
        s.Expect(after == before, "closing without saving changed the file");
    }
    s.Expect(!SheetOf(true) && !SheetOf(false), "a sheet outlived the main window");
    s.Expect(s.Open(), "the program did not start again");
    return "close the main window, closed; started again";
}

std::string GoOnLine(Session& s, Dice&) {
    LastActiveSheet() = nullptr;  // the main window's menu
    s.ChecksItself();
    const ProgramState was = ProgramState::Now();
    const std::size_t boxes = s.BoxCount();
    s.Env().Frame()->RunCommand(cmd::ToolOnLine);
    Settle();
    for (const char* question :
         {kDiscardQuestion,
          "The Matrix Frame is already On-Line.  Do you wish to re-load the Configuration from the Matrix Frame?"})
        for (std::size_t b = boxes; b < s.BoxCount(); ++b)
            if (s.Box(b).text == question && s.AnswerOf(b) != platform::IDYES) {
                ExpectUnchanged(s, was, "On-Line declined");
                return "On-Line, declined";
            }
    if (!GetApp()->IsOnLine()) {
        s.Expect(s.BoxCount() > boxes, "On-Line failed silently");
        return "On-Line, stays off-line";
    }
    const std::string differs = SentRegionDiffers(*g_pConfig, FrameImage(s.Env().frame));
    s.Expect(differs.empty(), "on-line, the program does not hold the frame's configuration", differs);
    ExpectApplied(s, "On-Line");
    s.FrameMayDiffer(false);
    return "On-Line";
}

std::string GoOffLine(Session& s, Dice&) {
    if (!GetApp()->IsOnLine()) return "";
    LastActiveSheet() = nullptr;
    s.Env().Frame()->RunCommand(cmd::GoOffLine);
    return std::string("Go Off-Line") + (GetApp()->IsOnLine() ? ", stays on-line" : "");
}

// Apply while on-line with a frame that falls silent once the file name
// has been sent: the changes stay pending and the program says so, or it
// is off-line and says so.
std::string ApplyFrameSilent(Session& s, Dice& dice) {
    if (!GetApp()->IsOnLine()) return "";
    Target t = ActivePage(dice);
    if (!t.sheet || !t.sheet->ApplyButton()->isEnabled()) return "";
    framesim::FrameSimulator& frame = s.Env().frame;
    const ProgramState was = ProgramState::Now();
    const CConfigImage held = FrameImage(frame);
    const std::size_t boxes = s.BoxCount();
    // The save sends the file name in two command frames; the send comes next.
    const int first = frame.CommandFrameCount() + 3;
    frame.InjectFaultOnCommands(first, first + 1000, {framesim::FaultKind::Silence, 0, {}});
    t.sheet->ApplyButton()->click();
    Settle();
    frame.ClearFaults();
    s.ChecksItself();
    if (SentRegionDiffers(was.image, was.snapshot, true).empty()) return "Apply on-line, nothing to send";
    s.Expect(s.BoxCount() > boxes, "an Apply whose send failed said nothing");
    s.Expect(FileBytesDiffer(*g_pConfig, was.image).empty(), "a failed Apply changed the image",
             FileBytesDiffer(*g_pConfig, was.image));
    if (GetApp()->IsOnLine()) {
        s.Expect(s.Shown(boxes, kSendFailed), "a failed send was not reported");
        s.Expect(GetApp()->IsModified() == was.modified && *g_pConfigSnapshot == was.snapshot,
                 "a failed send marked the changes applied");
        const std::string differs = SentRegionDiffers(FrameImage(frame), held, true);
        s.Expect(differs.empty(), "the frame's configuration changed though the send failed", differs);
    }
    return std::string(t.setup ? "Setup" : "Configure") + " Apply on-line, the frame falls silent" +
           (GetApp()->IsOnLine() ? "" : ", now off-line");
}

// ---- closing a sheet -----------------------------------------------------------------------

std::string CloseBox(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.sheet) return "";
    t.sheet->close();
    return std::string(t.setup ? "Setup" : "Configure") + " close box" + (SheetOf(t.setup) ? ", still open" : "");
}

std::string PressEsc(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.sheet || !t.page) return "";
    auto grids = ShownControls<platform::GridControl>(t.page);
    QWidget* target = grids.empty() || dice.Chance(30) ? static_cast<QWidget*>(t.page) : static_cast<QWidget*>(dice.Of(grids)->View());
    std::string said = std::string(t.setup ? "Setup" : "Configure") + " Esc in " + ControlName(target, 0);
    QTest::keyClick(target, Qt::Key_Escape);
    return said + (SheetOf(t.setup) ? ", still open" : "");
}

// ---- the grids by mouse heading and keyboard -------------------------------------------------

std::string ClickHeading(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec&) { return true; });
    if (!p.grid) return "";
    p.grid->UserHeadingClick(p.column);
    return t.Name() + " heading click " + ControlName(p.grid, 0) + " column " + std::to_string(p.column);
}

// A cell pressed, then keys pressed as the keyboard sends them: each to the
// widget that has the focus then; an editor or list of the grid still open at
// the end is confirmed.
std::string GridKeys(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec&) { return true; });
    if (!p.grid) return "";
    static const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Up, "Up"},         {Qt::Key_Down, "Down"},     {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"},   {Qt::Key_Tab, "Tab"},       {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},       {Qt::Key_PageDown, "PgDn"}, {Qt::Key_PageUp, "PgUp"},
        {Qt::Key_Return, "Enter"},  {Qt::Key_Delete, "Del"},    {Qt::Key_Insert, "Ins"},
        {Qt::Key_Delete, "Del"},    {Qt::Key_Insert, "Ins"},    {Qt::Key_Space, "Space"},
    };
    QPointer<platform::GridControl> grid(p.grid);
    std::string said = t.Name() + " keys in " + CellName(p.grid, p.row, p.column) + ":";
    PressCell(grid, p.row, p.column);
    const int count = 1 + dice.Below(4);
    for (int i = 0; i < count && SheetOf(t.setup) == t.sheet; ++i) {
        if (auto* list = grid ? qobject_cast<QListWidget*>(grid->DropDownWindow()) : nullptr; list && list->isVisible()) {
            QTest::keyClick(list, Qt::Key_Escape);
            said += " (list closed)";
            continue;
        }
        const auto& key = keys[dice.Below(int(std::size(keys)))];
        said += std::string(" ") + key.second;
        QTest::keyClick(KeyTarget(t.sheet), key.first);
        QApplication::processEvents();
    }
    if (grid && SheetOf(t.setup) == t.sheet) {
        if (auto* list = qobject_cast<QListWidget*>(grid->DropDownWindow()); list && list->isVisible())
            QTest::keyClick(list, Qt::Key_Escape);
        else if (QWidget* editor = grid->EditWindow())
            QTest::keyClick(editor, Qt::Key_Return);
    }
    return said;
}

// Romaji typed into a label cell of a Setup page with "Enter Katakana" on.
std::string TypeRomaji(Session&, Dice& dice) {
    Target t = ActivePage(dice);
    if (!t.setup || !t.page) return "";
    QCheckBox* box = nullptr;
    for (QCheckBox* b : ShownControls<QCheckBox>(t.page))
        if (b->text().contains("Katakana")) box = b;
    if (!box) return "";
    std::string said = t.Name();
    if (!box->isChecked()) {
        box->click();
        said += " tick \"Enter Katakana\",";
    }
    CellPick p = PickCell(t.page, dice, [](const platform::GridColumnSpec& c) {
        return c.editMode == 0 && c.kind == platform::GridColumnKind::Text;
    });
    if (!p.grid) return said;
    static const char* const romaji[] = {"KA", "ka", "ya", "YA", "NN", "WO", "tU", "TU", "-", "\"", "0", "KX", "B", "a", "SO1"};
    QPointer<platform::GridControl> grid(p.grid);
    PressCell(grid, p.row, p.column);
    said += " romaji into " + CellName(p.grid, p.row, p.column) + ":";
    const int chunks = 1 + dice.Below(3);
    for (int i = 0; i < chunks && SheetOf(t.setup) == t.sheet; ++i) {
        const char* keys = romaji[dice.Below(int(std::size(romaji)))];
        said += std::string(" ") + keys;
        for (const char* k = keys; *k && SheetOf(t.setup) == t.sheet; ++k) {
            QTest::keyClick(KeyTarget(t.sheet), *k);
            QApplication::processEvents();
        }
    }
    if (grid && SheetOf(t.setup) == t.sheet)
        if (QWidget* editor = grid->EditWindow()) QTest::keyClick(editor, Qt::Key_Return);
    return said;
}

// ---- Key Assignments on purpose ---------------------------------------------------------------

// The Key Assignments page of an open Configure sheet, made active.
CCfgKeyAsgnPg720* KeyPage(Dice& dice) {
    Target t = ActivePage(dice);
    if (t.setup || !t.sheet) return nullptr;
    t.sheet->TabBar()->setCurrentIndex(CConfigSheet::kKeyAssignments);
    return dynamic_cast<CCfgKeyAsgnPg720*>(t.sheet->GetActivePage());
}

// Ends key editing through "Select New (End Edit)" when it is on.
void EndKeyEditing(CCfgKeyAsgnPg720& page) {
    if (page.KeyEditMode() == 0) return;
    QPushButton* b = page.StationPanel().SelectNewButton();
    if (b && b->isEnabled()) b->click();
    QApplication::processEvents();
}

// "Copy ... Key Assignments" on one station and "Paste ..." on another,
// through the label list's pop-up menu.
std::string CopyPasteKeys(Session& s, Dice& dice) {
    CCfgKeyAsgnPg720* page = KeyPage(dice);
    if (!page) return "";
    EndKeyEditing(*page);
    if (page->KeyEditMode() != 0) return "";
    platform::GridControl* list = page->List().Control();
    std::string said = "Configure page Key Assignments";
    for (int command : {CCfgKeyAsgnPg720::kCmdCopy, CCfgKeyAsgnPg720::kCmdPaste}) {
        if (!list || list->RowCount() == 0) break;
        const int row = dice.Below(list->RowCount());
        s.WantMenuCommand(command);
        list->UserPress(2, row, 2);
        QApplication::processEvents();
        const std::string item = s.TakeMenuText();
        said += ", right-click row " + std::to_string(row) + (item.empty() ? " (not offered)" : " \"" + item + "\"");
    }
    s.WantMenuCommand(0);
    return said;
}

// The station's key editing started, a label chosen (or, when asked for,
// none) and a key cell of one of its strips returned.
struct KeyCellPick {
    CCfgKeyAsgnPg720* page = nullptr;
    CKeyStripDlg* strip = nullptr;
    int row = 0, column = 0;
};
enum class LabelChoice { Random, Chosen, None };
KeyCellPick PickKeyCell(Dice& dice, LabelChoice labels, std::string& said) {
    CCfgKeyAsgnPg720* page = KeyPage(dice);
    if (!page) return {};
    CDatatbl& list = page->List();
    said = "Configure page Key Assignments";
    if (labels == LabelChoice::None && page->ChosenLabel() != 0) {
        EndKeyEditing(*page);
        said += " Select New";
    }
    if (page->KeyEditMode() == 0) {
        const int rows = list.GetRows().GetCount();
        if (rows == 0) return {};
        const int row = dice.Below(rows);
        said += " edit station of row " + std::to_string(row);
        list.Control()->UserPress(1, row, 2);
        list.Control()->UserDoubleClick(row, 2);
        QApplication::processEvents();
        if (page->KeyEditMode() == 0) return {};
    }
    const bool choose = labels == LabelChoice::Chosen || (labels == LabelChoice::Random && dice.Chance(70));
    if (choose && list.GetRows().GetCount() > 0) {
        const int row = dice.Below(list.GetRows().GetCount());
        said += ", choose label of row " + std::to_string(row);
        list.Control()->UserPress(1, row, 2);
        QApplication::processEvents();
    }
    std::vector<CKeyStripDlg*> strips = page->StripList().Strips();
    if (strips.empty()) return {};
    CKeyStripDlg* strip = dice.Of(strips);
    platform::GridControl* g = strip->Grid().Control();
    if (!g || g->RowCount() == 0 || g->ColumnCount() == 0) return {};
    KeyCellPick p{page, strip, dice.Below(g->RowCount()), dice.Below(g->ColumnCount())};
    said += ", strip " + std::to_string(strip->Kind()) + " row " + std::to_string(p.row) + " column " +
            std::to_string(p.column) + " (label " + std::to_string(page->ChosenLabel()) + ")";
    return p;
}

// A key cell clicked (which assigns) or double-clicked (which clears).
std::string KeyCellWith(Session& s, Dice& dice, bool twice, LabelChoice labels) {
    std::string said;
    KeyCellPick p = PickKeyCell(dice, labels, said);
    if (!p.strip) return said;
    said += twice ? " double-click" : " click";
    QPointer<platform::GridControl> grid(p.strip->Grid().Control());
    grid->UserPress(1, p.row, p.column);
    QApplication::processEvents();
    if (twice && grid) grid->UserDoubleClick(p.row, p.column);
    QApplication::processEvents();
    return said + s.TakeMenuText();
}
std::string ClickKeyCell(Session& s, Dice& dice) { return KeyCellWith(s, dice, false, LabelChoice::Random); }
std::string DoubleClickKeyCell(Session& s, Dice& dice) { return KeyCellWith(s, dice, true, LabelChoice::Random); }
std::string DoubleClickKeyCellLabelChosen(Session& s, Dice& dice) {
    return KeyCellWith(s, dice, true, LabelChoice::Chosen);
}
std::string DoubleClickKeyCellNoLabel(Session& s, Dice& dice) { return KeyCellWith(s, dice, true, LabelChoice::None); }

// One command of a strip's pop-up menu, chosen on purpose.
std::string KeyStripMenu(Session& s, Dice& dice) {
    std::string said;
    KeyCellPick p = PickKeyCell(dice, LabelChoice::Random, said);
    if (!p.strip) return said;
    using namespace keystrip_cmd;
    static const int commands[] = {kClearColumn, kInsertColumn, kDeleteColumn, kInsertColumn, kDeleteColumn,
                                   kClearAll,    kClearMain,    kClearExpansion, kClearAssignment, kSelectNew};
    const int command = commands[dice.Below(int(std::size(commands)))];
    s.WantMenuCommand(command);
    p.strip->Grid().Control()->UserPress(2, p.row, p.column);
    QApplication::processEvents();
    const std::string item = s.TakeMenuText();
    return said + " right-click, " + (item.empty() ? "command " + std::to_string(command) + " not offered" : "\"" + item + "\"");
}

// The table of actions. Extend it with a function above and a row here.
std::vector<ActionKind>& Kinds() {
    using platform::IDNO;
    using platform::IDYES;
    static std::vector<ActionKind> kinds = {
        {"switch tab", 12, SwitchTab},
        {"click cell", 24, ClickCell},
        {"choose list item", 8, ChooseListItem},
        {"choose list item, answer No", 3, ChooseListItem, IDNO, true},
        {"choose list item, mixed answers", 2, ChooseListItem, kMixedAnswers, true},
        {"double-click cell", 14, DoubleClickCell},
        {"right-click cell", 4, RightClickCell},
        {"heading click", 4, ClickHeading},
        {"keys in a grid", 8, GridKeys},
        {"keys in a grid, answer No", 2, GridKeys, IDNO, true},
        {"click key cell", 6, ClickKeyCell, IDYES, true},
        {"double-click key cell", 3, DoubleClickKeyCell, IDYES, true},
        {"double-click key cell, label chosen", 2, DoubleClickKeyCellLabelChosen, IDYES, true},
        {"double-click key cell, no label", 2, DoubleClickKeyCellNoLabel},
        {"key strip menu command", 3, KeyStripMenu},
        {"copy and paste key assignments", 2, CopyPasteKeys},
        {"type into cell", 12, TypeIntoCell},
        {"type a label in use", 4, TypeLabelInUse, IDYES, true},
        {"type into cell, then Esc", 2, TypeThenEsc, IDYES, true},
        {"type into cell, then Esc, answer No", 2, TypeThenEsc, IDNO},
        {"type romaji", 3, TypeRomaji},
        {"toggle box", 10, ClickButton<QCheckBox>},
        {"choose radio", 10, ClickButton<QRadioButton>},
        {"choose combo item", 4, ChooseComboItem},
        {"type into edit", 4, TypeIntoEdit},
        {"press button", 5, PressButton},
        {"restore defaults", 2, RestoreDefaults, IDYES, true},
        {"restore defaults, answer No", 1, RestoreDefaults, IDNO, true},
        {"apply", 3, Apply},
        {"cancel, answer Yes", 1, Cancel},
        {"cancel, answer No", 1, Cancel, IDNO},
        {"close box, mixed answers", 1, CloseBox, kMixedAnswers},
        {"Esc, mixed answers", 1, PressEsc, kMixedAnswers},
        {"ok", 1, Ok},
        {"file open", 1, FileOpen},
        {"file new, mixed answers", 1, FileNew, kMixedAnswers},
        {"file save as, mixed answers", 1, FileSaveAs, kMixedAnswers},
        {"close the main window, mixed answers", 1, CloseMainWindow, kMixedAnswers},
        {"go on-line, mixed answers", 1, GoOnLine, kMixedAnswers},
        {"go off-line, mixed answers", 1, GoOffLine, kMixedAnswers},
        {"apply on-line, the frame falls silent", 2, ApplyFrameSilent},
    };
    return kinds;
}

// ORVEDIT_RANDOM_OFF="kind,kind" leaves kinds out, for hunting past a
// fault already known.
void ApplyKindsSwitchedOff() {
    const char* off = std::getenv("ORVEDIT_RANDOM_OFF");
    const std::string list = std::string(",") + (off ? off : "") + ",";
    for (ActionKind& k : Kinds())
        k.on = !(k.meetsKnownFault && kLeaveOutKnownFaults) &&
               list.find("," + std::string(k.name) + ",") == std::string::npos;
}

std::vector<Action> DrawActions(std::uint32_t seed, int count) {
    std::mt19937 engine(seed);
    int total = 0;
    for (const ActionKind& k : Kinds()) total += k.on ? k.weight : 0;
    std::vector<Action> actions;
    for (int i = 0; i < count && total > 0; ++i) {
        int pick = int(engine() % std::uint32_t(total));
        int kind = 0;
        while (!Kinds()[std::size_t(kind)].on || pick >= Kinds()[std::size_t(kind)].weight) {
            if (Kinds()[std::size_t(kind)].on) pick -= Kinds()[std::size_t(kind)].weight;
            ++kind;
        }
        actions.push_back({kind, std::uint32_t(engine())});
    }
    return actions;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class BothSheetsRandom : public SheetsApp {
protected:
    // Delta debugging: drop ever smaller chunks while the same kind of
    // failure remains; gives up refining when the time budget is spent.
    std::vector<Action> Shrink(Session& session, std::vector<Action> actions, const std::string& kind) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(EnvInt("ORVEDIT_SHRINK_SECONDS", 180));
        auto failsAlike = [&](const std::vector<Action>& candidate, std::size_t& failedAt) {
            auto f = session.Play(candidate, Kinds(), nullptr);
            if (!f || f->kind != kind) return false;
            failedAt = f->step;
            return true;
        };
        std::size_t chunks = 2;
        while (actions.size() >= 2 && std::chrono::steady_clock::now() < deadline) {
            const std::size_t size = (actions.size() + chunks - 1) / chunks;
            bool reduced = false;
            for (std::size_t start = 0; start < actions.size() && !reduced; start += size) {
                std::vector<Action> candidate(actions.begin(), actions.begin() + std::ptrdiff_t(start));
                candidate.insert(candidate.end(), actions.begin() + std::ptrdiff_t(std::min(actions.size(), start + size)),
                                 actions.end());
                std::size_t failedAt = 0;
                if (failsAlike(candidate, failedAt)) {
                    candidate.resize(failedAt + 1);
                    actions = std::move(candidate);
                    chunks = std::max<std::size_t>(chunks - 1, 2);
                    reduced = true;
                }
                if (std::chrono::steady_clock::now() >= deadline) break;
            }
            if (!reduced) {
                if (chunks >= actions.size()) break;
                chunks = std::min(actions.size(), chunks * 2);
            }
        }
        return actions;
    }

    void RunSeed(std::uint32_t seed, int steps) {
        Session session(*this);
        std::vector<Action> actions = DrawActions(seed, steps);
        auto failure = session.Play(actions, Kinds(), nullptr);
        if (std::getenv("ORVEDIT_RANDOM_TALLY"))
            for (auto& [name, t] : session.Tallies())
                std::printf("%-40s drawn %4d  acted %4d  changed the image %4d\n", name.c_str(), t.drawn, t.done,
                            t.changed);
        if (!failure) return;
        actions.resize(failure->step + 1);
        const std::string kind = failure->kind;
        actions = Shrink(session, actions, kind);
        std::vector<std::string> said;
        auto again = session.Play(actions, Kinds(), &said);
        std::ostringstream out;
        out << "seed " << seed << ": " << (again ? again->message : failure->message) << "\n"
            << "(first seen after action " << failure->step + 1 << ")\n"
            << "shortest action list found (" << actions.size() << " actions):\n";
        for (const std::string& line : said) out << "  " << line << "\n";
        ADD_FAILURE() << out.str();
    }
};

TEST_F(BothSheetsRandom, EveryPageShowsTheImageWhateverTheUserDoes) {
    ApplyKindsSwitchedOff();
    const int steps = EnvInt("ORVEDIT_RANDOM_STEPS", 100);
    if (const char* one = std::getenv("ORVEDIT_RANDOM_SEED")) {
        RunSeed(std::uint32_t(std::strtoul(one, nullptr, 10)), steps);
        return;
    }
    const int extra = EnvInt("ORVEDIT_RANDOM_SEEDS", 0);
    std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < extra; ++i) seeds.push_back(std::uint32_t(1000 + i));
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        RunSeed(seed, steps);
    }
}

}  // namespace

namespace {

// The checks themselves: a change no page was told about, and a change left
// in the image while the modified flag is clear, are each named.
TEST_F(BothSheetsRandom, AChangeBehindThePagesBackIsNamed) {
    Session session(*this);
    ASSERT_TRUE(session.Open());
    ASSERT_FALSE(session.CheckNow());

    g_pConfig->SetLabelText(2, "ZZZ", 1);
    app->SetModified(true);
    std::optional<Failure> f = session.CheckNow();
    ASSERT_TRUE(f);
    EXPECT_NE(f->message.find("Setup page \"Hardware and Labels\""), std::string::npos) << f->message;
    EXPECT_NE(f->message.find("shows \"CAM1\" colour none, the image gives \"ZZZ\""), std::string::npos)
        << f->message;

    app->SetModified(false);
    f = session.CheckNow();
    ASSERT_TRUE(f);
    EXPECT_NE(f->message.find("differs from the snapshot with the modified flag clear"), std::string::npos)
        << f->message;
    session.Close();
}

}  // namespace
