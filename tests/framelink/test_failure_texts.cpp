// What a failed command to the frame says, by the facts known of it.
#include <gtest/gtest.h>

#include <string>

#include "framelink/FailureTexts.h"

namespace {

// The expected texts are put together from these pieces and compared letter for letter, so spacing
// and punctuation count. This one is the reason given when the link saw silence.
const std::string kSilence = "The Frame is Not Responding!  Check Serial Port Connections.";
// The reason given when answers came but were damaged. It must not claim that the frame is silent,
// because the user would then look for the wrong trouble.
const std::string kDamage = "The frame answered, but none of its answers arrived intact.";
// Chosen by the error number 40220 and not by what the link saw, which for this case is just
// Other.
const std::string kPort = "Error:  Specified Serial Comunications Port could not be initialized.";
// Starts with two spaces because it is added straight after a finished sentence, ahead of the
// blank line that sets off the reason.
const std::string kOffLine = "  The program is now Off-Line.";
// Heads the three kinds of send while some block is unsent or unconfirmed. Once every block was
// confirmed it is left out, since the transfer itself did not fail.
const std::string kNotTransferred = "ERROR: Could not transfer Configuration to frame!";

// Carries the same number as kDamaged, so the pair shows that silence and damage are told apart by
// the LinkSaw value and not by the number.
const LinkReason kSilent {LinkSaw::Silence, 40157};
const LinkReason kDamaged {LinkSaw::Damage, 40157};
// With LinkSaw::Other the number picks the sentence: 40220 gives the port text, and 62100 in the
// link data rows gives the one about invalid link data.
const LinkReason kNoPort {LinkSaw::Other, 40220};

// One row of the table: the facts known of a failed job and the whole text they must produce. The
// rows are filled by position, so a new field belongs at the end with a default, as inScript has,
// or every row must change.
struct TextCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Sets the opening words. SendMemory and SendFile share theirs in the rows for a partial send,
    // while SendChanges speaks of the changes and names the operating configuration as the one
    // they reached.
    FrameJob job;
    // How far the job got, which decides the middle of the text. NotReached adds nothing there: a
    // send shows its heading and the reason, a switch or a copy the reason alone.
    JobKnown known;
    // Normally closes the text as a paragraph of its own after a blank line. ReachedThenSilent
    // puts it first instead, and the row for Kept leaves it empty and expects no such paragraph,
    // because the frame did answer.
    LinkReason reason;
    // True when this failure took the program off-line. The rows named already_off_line pass false
    // and expect no word about it, since nothing changed for the user.
    bool offLineNow;
    // All three count from 0 and are shown plus one, so config 2 reads System Configuration #3.
    // For a copy, config is the source and other the destination: 2 and 1 read as #3 to #2. Kept
    // names operating, the configuration still in use, and not config, the one asked for.
    int config, other, operating;
    std::string text;
    // Matters when changes may have landed in part: the advice to save or resend them gives way to
    // the sentence that the script has stopped. When nothing was reached the text is the same as
    // outside a script.
    bool inScript = false;
};

// GoogleTest finds this overload through the type's namespace and prints the case name when a test
// fails; without it the report would show the raw bytes of the row.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Needs no state of its own, because the text depends only on the facts in the row; no link, frame
// or open port takes part.
class FailureTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(FailureTexts, SayWhatIsKnownAndNoMore) {
    const TextCase& c = GetParam();
    // Copied field by field, so the rows can keep their own order and carry the name and the
    // expected text beside the facts.
    JobFailure f;
    f.job = c.job;
    f.known = c.known;
    f.reason = c.reason;
    f.offLineNow = c.offLineNow;
    f.config = c.config;
    f.other = c.other;
    f.operating = c.operating;
    f.inScript = c.inScript;
    // Compares the whole text and does not search for a part of it, so a sentence too many fails
    // just as a missing one does.
    EXPECT_EQ(FailureText(f), c.text);
}

using F = FrameJob;
using K = JobKnown;

// Taking changes_part as an example: the job is SendChanges, part of it arrived, operating is 1
// and the program went off-line. The text is the transfer heading, the sentence naming #2 as
// partly changed, the off-line sentence with its advice, a blank line and the damage reason. The
// function at the end names each test after its row; without it they would be numbered, and adding
// a row in the middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureTexts,
    ::testing::Values(
        // Sends of a whole configuration: how far they got, then why.
        TextCase {"send_nothing_reached", F::SendMemory, K::NotReached, kSilent, false, 2, 0, 0,
                  kNotTransferred + "\n\n" + kSilence},
        TextCase {"send_part_damaged", F::SendFile, K::PartReached, kDamaged, false, 1, 0, 0,
                  kNotTransferred + "  Only part of it reached System Configuration #2.\n\n" + kDamage},
        TextCase {"send_last_unconfirmed", F::SendMemory, K::LastUnconfirmed, kSilent, false, 2, 0, 0,
                  kNotTransferred + "  The frame did not confirm the last block: part or all of it may have reached "
                                    "System Configuration #3.\n\n" + kSilence},
        TextCase {"send_reached_then_silent_on_line", F::SendMemory, K::ReachedThenSilent, kSilent, true, 1, 0, 0,
                  kSilence + "  It confirmed every block sent to System Configuration #2, then stopped answering." +
                      kOffLine},
        TextCase {"send_reached_then_silent_already_off_line", F::SendFile, K::ReachedThenSilent, kSilent, false, 1, 0,
                  0, kSilence + "  It confirmed every block sent to System Configuration #2, then stopped answering."},
        TextCase {"file_reached_read_failed", F::SendFile, K::ReachedReadFailed, kDamaged, true, 0, 0, 0,
                  "Error: The configuration file reached System Configuration #1, which the frame operates, but the "
                  "program could not read it again." + kOffLine + "\n\n" + kDamage},
        // Changes: once part of them may have landed the program goes off-line
        // keeping them, which the text says in its own words.
        TextCase {"changes_nothing_reached", F::SendChanges, K::NotReached, kSilent, false, 0, 0, 1,
                  kNotTransferred + "\n\n" + kSilence},
        TextCase {"changes_part", F::SendChanges, K::PartReached, kDamaged, true, 0, 0, 1,
                  kNotTransferred + "  Only part of the changes reached System Configuration #2, which the frame "
                                    "operates.  The program is now Off-Line and keeps the changes: save them, or send "
                                    "Computer Memory to the frame with Transfers.\n\n" + kDamage},
        TextCase {"changes_last_unconfirmed_already_off_line", F::SendChanges, K::LastUnconfirmed, kSilent, false, 0,
                  0, 3,
                  kNotTransferred + "  The frame did not confirm the last block: part or all of the changes may have "
                                    "reached System Configuration #4, which the frame operates.\n\n" + kSilence},
        // A script cannot follow the advice: it has stopped.
        TextCase {"changes_part_in_script", F::SendChanges, K::PartReached, kDamaged, true, 0, 0, 1,
                  kNotTransferred + "  Only part of the changes reached System Configuration #2, which the frame "
                                    "operates.  The program is now Off-Line and keeps the changes.  The script has "
                                    "stopped.\n\n" + kDamage,
                  true},
        TextCase {"changes_last_unconfirmed_in_script", F::SendChanges, K::LastUnconfirmed, kSilent, true, 0, 0, 0,
                  kNotTransferred + "  The frame did not confirm the last block: part or all of the changes may have "
                                    "reached System Configuration #1, which the frame operates.  The program is now "
                                    "Off-Line and keeps the changes.  The script has stopped.\n\n" + kSilence,
                  true},
        TextCase {"changes_nothing_reached_in_script", F::SendChanges, K::NotReached, kSilent, true, 0, 0, 1,
                  kNotTransferred + kOffLine + "\n\n" + kSilence, true},
        // A switch of the operating configuration.
        TextCase {"switch_not_reached", F::Switch, K::NotReached, kSilent, false, 1, 0, 0, kSilence},
        TextCase {"switch_not_reached_off_line_now", F::Switch, K::NotReached, kSilent, true, 1, 0, 0,
                  kSilence + kOffLine},
        TextCase {"switch_not_confirmed_damaged", F::Switch, K::NotConfirmed, kDamaged, false, 2, 0, 0,
                  "Error: The change of the Operating System Configuration to System Configuration #3 could not be "
                  "confirmed.\n\n" + kDamage},
        TextCase {"switch_not_confirmed_gone", F::Switch, K::NotConfirmed, kSilent, true, 2, 0, 0,
                  "Error: The change of the Operating System Configuration to System Configuration #3 could not be "
                  "confirmed." + kOffLine + "\n\n" + kSilence},
        TextCase {"switch_not_confirmed_read_again", F::Switch, K::NotConfirmedReadAgain, kDamaged, false, 1, 0, 1,
                  "Error: The change of the Operating System Configuration to System Configuration #2 could not be "
                  "confirmed.  The program has read again the configuration the frame operates, System "
                  "Configuration #2.\n\n" + kDamage},
        TextCase {"switch_not_confirmed_read_failed", F::Switch, K::NotConfirmedReadFailed, kSilent, true, 1, 0, 0,
                  "Error: The change of the Operating System Configuration to System Configuration #2 could not be "
                  "confirmed.  The configuration the frame operates could not be read either." + kOffLine + "\n\n" +
                      kSilence},
        TextCase {"switch_confirmed_read_failed", F::Switch, K::ConfirmedReadFailed, kDamaged, true, 1, 0, 1,
                  "Error: The frame changed its Operating System Configuration to System Configuration #2, but the "
                  "program could not read it." + kOffLine + "\n\n" + kDamage},
        TextCase {"switch_kept", F::Switch, K::Kept, {}, false, 3, 0, 0,
                  "Error: The frame did not change its Operating System Configuration.  It still operates System "
                  "Configuration #1."},
        TextCase {"switch_kept_read_failed", F::Switch, K::KeptReadFailed, kDamaged, true, 3, 0, 2,
                  "Error: The frame did not change its Operating System Configuration.  It still operates System "
                  "Configuration #3.  The program could not read it." + kOffLine + "\n\n" + kDamage},
        // A copy and factory defaults: only their content changes.
        TextCase {"copy_not_reached_port", F::Copy, K::NotReached, kNoPort, false, 1, 0, 0, kPort},
        TextCase {"copy_not_confirmed", F::Copy, K::NotConfirmed, kSilent, false, 2, 1, 0,
                  "Error: The copy of System Configuration #3 to System Configuration #2 could not be confirmed.\n\n" +
                      kSilence},
        TextCase {"copy_not_confirmed_read_again", F::Copy, K::NotConfirmedReadAgain, kDamaged, false, 1, 0, 0,
                  "Error: The copy of System Configuration #2 to System Configuration #1 could not be confirmed.  The "
                  "program has read again the configuration the frame operates, System Configuration #1.\n\n" +
                      kDamage},
        TextCase {"copy_confirmed_read_failed", F::Copy, K::ConfirmedReadFailed, kSilent, true, 1, 0, 0,
                  "Error: The frame copied System Configuration #2 to System Configuration #1, which it operates, but "
                  "the program could not read it again." + kOffLine + "\n\n" + kSilence},
        TextCase {"defaults_not_confirmed", F::FactoryDefaults, K::NotConfirmed, kDamaged, false, 3, 0, 0,
                  "Error: Setting System Configuration #4 back to factory defaults could not be confirmed.\n\n" +
                      kDamage},
        TextCase {"defaults_confirmed_read_failed", F::FactoryDefaults, K::ConfirmedReadFailed, kDamaged, true, 0, 0,
                  0,
                  "Error: The frame set System Configuration #1, which it operates, back to factory defaults, but the "
                  "program could not read it again." + kOffLine + "\n\n" + kDamage},
        // Reads and the reset.
        TextCase {"link_data_damaged", F::LinkData, K::Failed, kDamaged, false, 0, 0, 0,
                  "Error: Could not retrieve link data from frame!\n\n" + kDamage},
        TextCase {"link_data_silent_off_line_now", F::LinkData, K::Failed, kSilent, true, 0, 0, 0,
                  "Error: Could not retrieve link data from frame!" + kOffLine + "\n\n" + kSilence},
        TextCase {"link_data_refused", F::LinkData, K::Failed, {LinkSaw::Other, 62100}, false, 0, 0, 0,
                  "Error: Could not retrieve link data from frame!\n\nError: The link data received from the frame is "
                  "invalid!"},
        TextCase {"reset_damaged", F::ResetSystem, K::Failed, kDamaged, false, 0, 0, 0,
                  "Error: Could not reset system to factory defaults!\n\n" + kDamage}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
