// Both editing sheets open on one configuration, driven by a random user.
// After every action each current page of either sheet must show exactly what
// a fresh page filled from the working image shows, the image may differ from
// the snapshot only while the modified flag is set, and an action the program
// refused must leave the image and the flag as they were. A failing seed is
// shrunk to the shortest action list that still fails the same way.
//
// CI runs the fixed seeds below. A longer run:
//   ORVEDIT_RANDOM_SEEDS=200 ORVEDIT_RANDOM_STEPS=150 ./sheets_guitest_both_sheets_random
// (ORVEDIT_RANDOM_SEED=n runs that one seed only).
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "configure/CfgKeyAsgnPg720.h"
#include "configure/ConfigureInstall.h"
#include "configure/KeyStripListDlg.h"
#include "setup/SetupInstall.h"
#include "tests/app/AppFixture.h"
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
    int answer = platform::IDYES;  // to every question the action brings up
    bool meetsKnownFault = false;  // see kLeaveOutKnownFaults
    bool on = true;                // off: left out of the random mix
};

// Kinds marked in the table meet a fault that is known and being mended;
// while this is set they are left out, so that the seeds can look past it.
constexpr bool kLeaveOutKnownFaults = false;

constexpr const char* kDiscardQuestion =
    "Warning:  All changes to the Configuration that have not been applied with be discarded.  Continue?";
// Questions whose No declines only a part of the edit: the new port
// function stays, without the defaults or without the reset.
constexpr const char* kPartQuestions[] = {
    "Set default configuration parameters for this port function?  (These parameters can be viewed and edited "
    "from the Configure - Applications screen.)",
    "Do you want all previous configuration information for this port (including system key assignments)  to be "
    "reset to defaults?",
};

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
    using AppTest::Start;
    using AppTest::Stop;
    using AppTest::View;
};

class Session {
public:
    explicit Session(SheetsApp& env) : m_env(env), m_answers(env.boxes) {}

    QuestionAnswers& Answers() { return m_answers; }


    // Fresh application, the studio, both sheets open on their first page.
    bool Open() {
        m_env.Stop();
        m_env.boxes.Clear();
        m_env.Create();
        if (!m_env.Start({"/K"})) return false;
        InstallSetup(*m_env.app);
        InstallConfigure(*m_env.app);
        m_env.app->m_strFilePath = m_env.dir.file("studio.cfg");
        BuildStudio(*g_pConfig);
        g_pConfigSnapshot->CopyFrom(*g_pConfig);
        m_env.app->m_bModified = 0;
        CKeyStripListDlg::TrackMenu() = [this](QMenu& menu) -> QAction* { return PickMenuItem(menu); };
        CKeyStripListDlg::RunModal() = [](QDialog&) { return 0; };
        m_env.View()->ShowSetupSheet(0);
        m_env.View()->ShowConfigSheet(0);
        Settle();
        m_verified.clear();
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
            m_answers.answer = kind.answer;
            const Before before{*g_pConfig, GetApp()->m_bModified};
            const std::size_t boxesBefore = m_env.boxes.Shown().size();
            m_chosenMenuDice = &dice;
            std::string text = kind.run(*this, dice);
            Settle();
            m_chosenMenuDice = nullptr;
            for (std::size_t b = boxesBefore; b < m_env.boxes.Shown().size(); ++b)
                text += " [box \"" + m_env.boxes.Shown()[b].text + "\"" + Answered(m_env.boxes.Shown()[b]) + "]";
            if (said) said->push_back(std::string(kind.name) + " #" + std::to_string(actions[i].seed) + ": " + text);
            before.refused = Refused(boxesBefore);
            Tally& tally = m_tally[kind.name];
            ++tally.drawn;
            tally.done += !text.empty();
            tally.changed += !(before.image == *g_pConfig);
            failure = Check(&before);
            if (failure) failure->step = i;
        }
        Close();
        return failure;
    }

    std::string Answered(const platform::BoxRequest& r) const {
        const bool question = r.buttons == platform::BoxButtons::YesNo || r.buttons == platform::BoxButtons::YesNoCancel;
        return question ? (m_answers.answer == platform::IDYES ? " Yes" : " No") : "";
    }

    std::optional<Failure> CheckNow() { return Check(nullptr); }

    QAction* PickMenuItem(QMenu& menu) {
        if (!m_chosenMenuDice) return nullptr;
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
            const bool question =
                r.buttons == platform::BoxButtons::YesNo || r.buttons == platform::BoxButtons::YesNoCancel;
            if (r.text == kDiscardQuestion) continue;  // the sheet stayed open; the edit goes on
            if (std::find(std::begin(kPartQuestions), std::end(kPartQuestions), r.text) != std::end(kPartQuestions))
                continue;
            if (question && m_answers.answer == platform::IDYES) return false;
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
            (!(before->image == *g_pConfig) || before->modified != app->m_bModified))
            return Failure{0, "refused action changed the configuration",
                           "a refused action changed the configuration: " + FirstByte(*g_pConfig, before->image) +
                               ", modified flag " + std::to_string(before->modified) + " -> " +
                               std::to_string(app->m_bModified)};
        if (!app->m_bModified && !(*g_pConfig == *g_pConfigSnapshot))
            return Failure{0, "image differs from the snapshot with the modified flag clear",
                           "the image differs from the snapshot with the modified flag clear: " +
                               FirstByte(*g_pConfig, *g_pConfigSnapshot)};
        for (bool setup : {true, false}) {
            CEditorSheetBase* sheet = SheetOf(setup);
            if (!sheet) continue;
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                CPropertyPage* page = sheet->GetPage(i);
                if (!page || sheet->PageState(i) != 2) continue;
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
    Dice* m_chosenMenuDice = nullptr;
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

// On Key Assignments: a station taken into editing when none is, a label
// chosen in the list, then a key cell of one of its strips clicked (which
// assigns) or double-clicked (which clears).
std::string KeyCell(Session& s, Dice& dice, bool twice) {
    Target t = ActivePage(dice);
    if (t.setup) return "";
    t.sheet->TabBar()->setCurrentIndex(CConfigSheet::kKeyAssignments);
    auto* page = dynamic_cast<CCfgKeyAsgnPg720*>(t.sheet->GetActivePage());
    if (!page) return "";
    CDatatbl& list = page->List();
    const int rows = list.GetRows().GetCount();
    if (rows == 0) return "";
    std::string said = "Configure page Key Assignments";
    if (page->KeyEditMode() == 0) {
        const int row = dice.Below(rows);
        said += " edit station of row " + std::to_string(row);
        list.Control()->UserPress(1, row, 2);
        list.Control()->UserDoubleClick(row, 2);
        QApplication::processEvents();
        if (page->KeyEditMode() == 0) return said;
    }
    if (dice.Chance(70) && list.GetRows().GetCount() > 0) {
        const int row = dice.Below(list.GetRows().GetCount());
        said += ", choose label of row " + std::to_string(row);
        list.Control()->UserPress(1, row, 2);
        QApplication::processEvents();
    }
    std::vector<CKeyStripDlg*> strips = page->StripList().Strips();
    if (strips.empty()) return said;
    CKeyStripDlg* strip = dice.Of(strips);
    platform::GridControl* g = strip->Grid().Control();
    if (!g || g->RowCount() == 0 || g->ColumnCount() == 0) return said;
    const int row = dice.Below(g->RowCount()), column = dice.Below(g->ColumnCount());
    said += std::string(twice ? ", double-click" : ", click") + " strip " + std::to_string(strip->Kind()) +
            " row " + std::to_string(row) + " column " + std::to_string(column);
    QPointer<platform::GridControl> grid(g);
    grid->UserPress(1, row, column);
    QApplication::processEvents();
    if (twice && grid) grid->UserDoubleClick(row, column);
    QApplication::processEvents();
    return said + s.TakeMenuText();
}
std::string ClickKeyCell(Session& s, Dice& dice) { return KeyCell(s, dice, false); }
std::string DoubleClickKeyCell(Session& s, Dice& dice) { return KeyCell(s, dice, true); }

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

// The table of actions. Extend it with a function above and a row here.
std::vector<ActionKind>& Kinds() {
    using platform::IDNO;
    using platform::IDYES;
    static std::vector<ActionKind> kinds = {
        {"switch tab", 12, SwitchTab},
        {"click cell", 24, ClickCell},
        {"choose list item", 8, ChooseListItem},
        {"choose list item, answer No", 3, ChooseListItem, IDNO, true},
        {"double-click cell", 14, DoubleClickCell},
        {"right-click cell", 4, RightClickCell},
        {"click key cell", 6, ClickKeyCell, IDYES, true},
        {"double-click key cell", 3, DoubleClickKeyCell, IDYES, true},
        {"type into cell", 12, TypeIntoCell},
        {"type a label in use", 4, TypeLabelInUse, IDYES, true},
        {"type into cell, then Esc", 2, TypeThenEsc, IDYES, true},
        {"type into cell, then Esc, answer No", 2, TypeThenEsc, IDNO},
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
        {"ok", 1, Ok},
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
    const int steps = EnvInt("ORVEDIT_RANDOM_STEPS", 60);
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
    app->m_bModified = 1;
    std::optional<Failure> f = session.CheckNow();
    ASSERT_TRUE(f);
    EXPECT_NE(f->message.find("Setup page \"Hardware and Labels\""), std::string::npos) << f->message;
    EXPECT_NE(f->message.find("shows \"CAM1\" colour none, the image gives \"ZZZ\""), std::string::npos)
        << f->message;

    app->m_bModified = 0;
    f = session.CheckNow();
    ASSERT_TRUE(f);
    EXPECT_NE(f->message.find("differs from the snapshot with the modified flag clear"), std::string::npos)
        << f->message;
    session.Close();
}

}  // namespace
