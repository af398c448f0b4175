#pragma once
// What the key strips read from and ask of the page that owns them.
class CKeyStripHost {
public:
    virtual ~CKeyStripHost() = default;
    virtual int KeyEditMode() const = 0;      // 1 while keys are being edited
    virtual int ShownStation() const = 0;     // port of the station shown
    virtual int ChosenLabel() const = 0;      // label to assign, 0 = none
    virtual void SelectNew() = 0;             // leave key editing
    virtual void NotifyModified() = 0;        // the working image changed

    // What an announcement changes, so that a press a double click turns
    // into a clear can be taken back with its announcement.
    struct ModifiedState {
        int modified = 0;
        bool configApply = false;
        bool setupApply = false;
    };
    virtual ModifiedState SaveModifiedState() const = 0;
    virtual void RestoreModifiedState(const ModifiedState& state) = 0;
};
