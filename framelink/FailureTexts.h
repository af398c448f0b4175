#pragma once
// What a failed command to the frame tells the user. The sequences record
// what they learnt (the command, how far it got, what the link saw, whether
// the program went off-line because of it); one table turns those facts into
// the one text of the one box, so two paths that know the same say the same,
// and none says more or less than is known.
#include <string>

// The command that failed.
enum class FrameJob {
    SendMemory,       // the working image to a stored configuration
    SendFile,         // a configuration file to a stored configuration
    SendChanges,      // the changed blocks to the operating configuration
    Switch,           // a change of the operating configuration
    Copy,             // a stored configuration over another
    FactoryDefaults,  // a stored configuration back to factory defaults
    LinkData,         // the link directory and the labels of the linked frames
    ResetSystem,      // the whole system back to factory defaults
};

// How far it got, as far as the program knows.
enum class JobKnown {
    NotReached,              // nothing of it went out (the identify exchange failed, or the first message found no frame)
    Failed,                  // a read or a reset that did not complete
    NotConfirmed,            // it went out, and no good answer came back: the frame may or may not have done it
    NotConfirmedReadAgain,   // not confirmed; the configuration the frame operates was then read again
    NotConfirmedReadFailed,  // not confirmed; the read of the operating configuration after it failed too
    ConfirmedReadFailed,     // confirmed; the read of the operating configuration after it failed
    PartReached,             // blocks: some confirmed, then one failed
    LastUnconfirmed,         // blocks: every one confirmed but the last
    ReachedThenSilent,       // blocks: every one confirmed, then the frame answered nothing more
    ReachedReadFailed,       // blocks: every one confirmed; the read of the operating configuration after them failed
    Kept,                    // the frame answered that it still operates another configuration
    KeptReadFailed,          // kept another; the read of the configuration it operates failed
};

// What the link saw of the failure.
enum class LinkSaw {
    Nothing,  // no failure of the link (a refusal the frame answered, or one told already)
    Silence,  // no byte came back from any try
    Damage,   // answers came back, none of them valid
    Other,    // the link's own message: the port, or an answer refused with a message of its code
};

struct LinkReason {
    LinkSaw saw = LinkSaw::Nothing;
    unsigned message = 0;  // the message the link showed or would have shown
};

// The facts of one failure. Configurations are 0-3 (#1 to #4).
struct JobFailure {
    FrameJob job = FrameJob::SendMemory;
    JobKnown known = JobKnown::NotReached;
    LinkReason reason;
    bool offLineNow = false;  // the program went off-line because of it, just now
    int config = 0;           // the configuration it names (a copy's source)
    int other = 0;            // a copy's destination
    int operating = 0;        // the configuration the frame operates, as last reported
    bool inScript = false;    // told while a script runs, which cannot follow advice meant for the user
};

// The one text for the facts. A combination without a row gives the link's
// own reason (and the off-line sentence when the program went off-line).
std::string FailureText(const JobFailure& failure);
// The text in the program's error box; inside a ScriptSendScope as told to a script.
void TellFailure(const JobFailure& failure);

// While one lives, the failures told are a script's.
class ScriptSendScope {
public:
    ScriptSendScope();
    ~ScriptSendScope();
    ScriptSendScope(const ScriptSendScope&) = delete;
    ScriptSendScope& operator=(const ScriptSendScope&) = delete;

private:
    bool m_outer;
};
// What the last failed exchange saw (Nothing after a success).
LinkReason LastLinkReason();
