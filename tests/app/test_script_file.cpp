// Reading, indexing and running SCRIPT.TXT: line ends, comments, function
// lookup and calls, size limits, the final send and the exit status.
#include <sys/stat.h>

#include "tests/app/test_script_fixture.h"

#include <filesystem>

namespace {

// The name that was looked up follows this text directly, so a call with an empty name gives the
// bare prefix as its whole message.
const std::string kNotFound = "User Function Name not found: ";

using ScriptFile = ScriptTest;

// The same script is built once per line end style. It opens with a comment over two lines and
// holds a second function, so a style that was not split properly would show either as a missing
// header or as lines of Other() running within Main().
TEST_F(ScriptFile, RunsWithEachLineEndStyle) {
    struct Case {
        const char* name;
        const char* eol;
    } cases[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        working.CopyFrom(snapshot);
        frame = FakeScriptFrame();
        frame.frameImage.CopyFrom(snapshot);
        const std::string e = c.eol;
        // The variable e stands between all the lines, those within the comment included, so no
        // other line end gets into the script. IF4 is port 4 in the checks below and is named only
        // in Other(), which Main() never calls.
        std::string script = "/* group" + e + "   work */" + e + "Main()" + e + "{" + e +
                             "  AddFixedGroupMember(GRP01, ST1)" + e + "  AddFixedGroupMember(GRP01, ST2)" + e + "}" +
                             e + "Other()" + e + "{" + e + "  AddFixedGroupMember(GRP01, IF4)" + e + "}";
        EXPECT_EQ(Run(script), 0);
        EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
        EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
        EXPECT_EQ(working.IsFixedGroupMember(265, 4), 0) << "the body ended at its closing line";
        EXPECT_TRUE(Texts().empty());
        boxes.Clear();
    }
}

// No script is written before the run. The message gives the bare file name without the directory
// that was passed to the constructor.
TEST_F(ScriptFile, MissingScriptShowsTheFileNameAndSendsNothing) {
    CScriptFile file(frame, dir.path().string());
    EXPECT_EQ(file.RunScriptFile("Main"), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "File does not exist or is in use: SCRIPT.TXT");
    EXPECT_EQ(boxes.Shown()[0].title, "Error!");
    EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Error);
    EXPECT_TRUE(frame.sentChanges.empty());
}

// Here something named SCRIPT.TXT exists but cannot be read as a file: first a directory, then a
// FIFO. Unlike the missing file, this gives no message, so the exit status of 1 is the only sign
// of the failure.
TEST_F(ScriptFile, UnreadableScriptEndsWithoutAMessageButFails) {
    // A FIFO nobody writes to would block a plain open for ever.
    for (const auto make : {+[](const std::string& p) { std::filesystem::create_directory(p); },
                            +[](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }}) {
        // The second round has to clear away the directory made by the first, or mkfifo would fail
        // because the name is taken. In the first round there may be nothing to remove, which
        // remove_all does not treat as an error.
        std::filesystem::remove_all(dir.file("SCRIPT.TXT"));
        make(dir.file("SCRIPT.TXT"));
        CScriptFile file(frame, dir.path().string());
        EXPECT_EQ(file.RunScriptFile("Main"), 1);
        EXPECT_TRUE(Texts().empty());
        EXPECT_EQ(frame.goOnLineCalls, 0);
    }
}

// Tests both sides of the size limit. The refusal is for the whole script: it is not cut down to
// the part that fits and then run.
TEST_F(ScriptFile, ScriptLargerThanTheBufferIsRefusedWhole) {
    std::string script = Body({"AddFixedGroupMember(GRP01, ST1)"});
    // Trailing blanks bring the script to exactly kTextSize - 1 bytes, which is 131,071. They
    // follow the last line of the function, so they change the length and not what the script
    // does.
    std::string padded = script + std::string(CScriptFile::kTextSize - 1 - script.size(), ' ');
    EXPECT_EQ(Run(padded), 0) << "131,071 bytes still fit";
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);

    working.CopyFrom(snapshot);
    frame = FakeScriptFrame();
    // One blank more makes 131,072 bytes. The function itself lies well within the first part, so
    // the lack of any on-line attempt shows that nothing of the text was run.
    EXPECT_EQ(Run(padded + " "), 1);
    EXPECT_EQ(Texts().back(), "ERROR: Script file larger than 131071 bytes: SCRIPT.TXT");
    EXPECT_EQ(frame.goOnLineCalls, 0);
    EXPECT_TRUE(frame.sentChanges.empty());
}

// Lookup is a search for the given text anywhere in a header line, and the first header in file
// order that holds it wins. "set" therefore picks ResetAll, while "Setup" occurs in the second
// header alone. A name that is part of an earlier header can never reach its own function.
TEST_F(ScriptFile, FunctionIsFoundByAnyTextOfItsHeaderLine) {
    std::string script = "void ResetAll(int a)  // first\r\n{\r\n  AddFixedGroupMember(GRP01, ST1)\r\n}\r\n"
                         "Setup()\r\n{\r\n  AddFixedGroupMember(GRP01, ST2)\r\n}\r\n";
    EXPECT_EQ(Run(script, "set"), 0) << "\"set\" is in the first header";
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 0);
    EXPECT_EQ(Run(script, "Setup"), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
}

// The lookup fails before any command has run, and it is the commands that go on-line, so the
// frame is not contacted at all.
TEST_F(ScriptFile, UnknownFunctionIsReportedAndNothingIsSentOffLine) {
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)"}), "Nowhere"), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{kNotFound + "Nowhere"});
    EXPECT_EQ(frame.goOnLineCalls, 0);
    EXPECT_TRUE(frame.sentChanges.empty());
}

TEST_F(ScriptFile, CallOfAnUndefinedFunctionIsReportedAndTheRunGoesOn) {
    // The call is written with blanks around the parentheses and a semicolon, yet the message must
    // name just "Missing". The status stays 1 although the lines before and after the call
    // succeed.
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)", "  Missing ( ) ;", "AddFixedGroupMember(GRP01, ST2)"})), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{kNotFound + "Missing"});
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
    ASSERT_EQ(frame.sentChanges.size(), 1u) << "the changes still go to the frame";
}

// A call runs the whole called function before the caller's next line. Main calls First, which
// adds ST1 and calls Second; Second removes ST1 and adds ST2; only then does Main add the party
// line member. Going on-line is shared by the whole run, so three functions with commands still
// make one attempt.
TEST_F(ScriptFile, FunctionsCallEachOtherInOrder) {
    std::string script = "Main()\n{\n  First();\n  AddPartyLineMember(PL1, ST1)\n}\n"
                         "First()\n{\n  AddFixedGroupMember(GRP01, ST1)\n  Second()\n}\n"
                         "Second()\n{\n  RemoveFixedGroupMember(GRP01, ST1)\n  AddFixedGroupMember(GRP01, ST2)\n}\n";
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 0) << "Second ran after First's own line";
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
    EXPECT_EQ(working.GetPresetTalk(1, 202), 1);
    EXPECT_EQ(frame.goOnLineCalls, 1);
    EXPECT_TRUE(Texts().empty());
}

// A call to a function that is still being run is refused, but only that call is dropped. In the
// second case Main calls Loop, Loop's call of Main is refused, Loop adds ST2, and back in Main ST1
// is added. Both cases name Main, the function that would have been entered again.
TEST_F(ScriptFile, RecursiveCallsEndWithAnErrorInsteadOfRunningForEver) {
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"direct", "Main()\n{\n  Main()\n  AddFixedGroupMember(GRP01, ST1)\n}\n"},
        {"through another", "Main()\n{\n  Loop()\n  AddFixedGroupMember(GRP01, ST1)\n}\n"
                            "Loop()\n{\n  Main()\n  AddFixedGroupMember(GRP01, ST2)\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        working.CopyFrom(snapshot);
        boxes.Clear();
        EXPECT_EQ(Run(c.script), 1);
        EXPECT_EQ(Texts(), std::vector<std::string>{"ERROR: User Function calls itself: Main"});
        EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1) << "the caller goes on with its next line";
    }
    // This looks at the state left by the last case: ST2 is added by Loop after its refused call,
    // so Loop too went on with its next line.
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
}

// Functions that each call the next one twice: 2^levels - 1 calls.
std::string DoublingScript(int levels) {
    // Two digits keep one name from being part of another, as "F1" would be of "F10", which
    // matters because functions are found by any text of their header. This holds for up to 99
    // levels.
    auto name = [](int i) { return "F" + std::string(i < 10 ? "0" : "") + std::to_string(i); };
    std::string script;
    for (int i = 1; i <= levels; ++i) {
        script += name(i) + "()\r\n{\r\n";
        // Only the first function has commands, one before its calls and one after them. ST1 shows
        // that the run began, and ST2 that it came back from all the nested calls.
        if (i == 1) script += "  AddFixedGroupMember(GRP01, ST1)\r\n";
        // The last level calls nothing, so the nesting ends there and the script has no recursion.
        // What makes it run away is the number of calls alone: 40 levels would need 2^40 - 1.
        if (i < levels) script += "  " + name(i + 1) + "()\r\n  " + name(i + 1) + "()\r\n";
        if (i == 1) script += "  AddFixedGroupMember(GRP01, ST2)\r\n";
        script += "}\r\n";
    }
    return script;
}

// Main calls A `outer` times, A calls B `inner` times: 1 + outer + outer * inner calls.
std::string FanOutScript(int outer, int inner) {
    // ST1 and ST2 again stand before and after the calls. The header "Main()" holds a small "a"
    // but no capital "A", so the lookup of "A" passes over it; a new name must likewise not occur
    // in an earlier header.
    std::string script = "Main()\r\n{\r\n  AddFixedGroupMember(GRP01, ST1)\r\n";
    for (int i = 0; i < outer; ++i) script += "  A()\r\n";
    script += "  AddFixedGroupMember(GRP01, ST2)\r\n}\r\nA()\r\n{\r\n";
    for (int i = 0; i < inner; ++i) script += "  B()\r\n";
    return script + "}\r\nB()\r\n{\r\n}\r\n";
}

// The bound counts the function the run starts with. FanOutScript(99, 100) makes 1 + 99 + 9,900 =
// 10,000 calls and passes; FanOutScript(100, 99) makes 1 + 100 + 9,900 = 10,001 and stops at its
// very last call, a B. In the doubling script, taken depth first, call 10,001 falls on the deepest
// level, hence F40.
TEST_F(ScriptFile, RunawayCallsStopAtTheBoundWithAMessageAndTheChangesMadeStillGo) {
    const std::string stopped = "ERROR: More than 10000 User Function calls, the script stops at: ";
    struct Case {
        const char* name;
        std::string script, function;
        int status;
        std::vector<std::string> texts;
    } cases[] = {
        {"doubling, 40 levels", DoublingScript(40), "F01", 1, {stopped + "F40"}},
        {"fan-out of exactly the bound", FanOutScript(99, 100), "Main", 0, {}},
        {"fan-out of one call more", FanOutScript(100, 99), "Main", 1, {stopped + "B"}},
    };
    // A successful send makes the configuration snapshot equal to the edited configuration, so the
    // cases need a copy that no run touches. Each round sets the working image, the snapshot and
    // the frame's image from it.
    const CConfigImage pristine = working;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        working.CopyFrom(pristine);
        snapshot.CopyFrom(pristine);
        frame = FakeScriptFrame();
        frame.frameImage.CopyFrom(pristine);
        boxes.Clear();
        EXPECT_EQ(Run(c.script, c.function), c.status);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
        // Unlike a refused recursive call, after which the caller goes on, passing the bound ends
        // every function on the way back up. The ST2 line after the calls is therefore reached
        // only in the case that stays within the bound.
        EXPECT_EQ(working.IsFixedGroupMember(265, 2), c.status == 0) << "nothing runs after the stop";
        ASSERT_EQ(frame.sentChanges.size(), 1u) << "what was changed before the stop is still sent";
    }
}

// Nothing stands before the parenthesis, so the called name is empty. A plain text search would
// find an empty name in every header, so the call has to be refused as not found instead of
// running the first function.
TEST_F(ScriptFile, EmptyCallNameNamesNoFunction) {
    EXPECT_EQ(Run(Body({"(Main)", "AddFixedGroupMember(GRP01, ST1)"})), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{kNotFound});
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
}

TEST_F(ScriptFile, CommentsAreRecognisedOnlyOutsideBodies) {
    std::string script = "/* AddFixedGroupMember(GRP01, ST2) */\n"
                         "Main()\n{\n  /* AddFixedGroupMember(GRP01, ST1) */\n}\n";
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1) << "inside a body the comment marks mean nothing";
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 0);
    EXPECT_EQ(Run(script, "AddFixedGroupMember"), 1) << "outside, the line was no header";
    EXPECT_EQ(Texts().back(), kNotFound + "AddFixedGroupMember");
}

// The commented function has its own braces and must not be indexed. The header after the comment
// is kept as the full line, with the closing mark still in front of the name.
TEST_F(ScriptFile, CommentsSpanLinesAndHideHeaders) {
    std::string script = "/* Hidden()\n{\n  AddFixedGroupMember(GRP01, ST1)\n}\n*/ Main()\n{\n"
                         "  AddFixedGroupMember(GRP01, ST2)\n}\n";
    CScriptFile file(frame, dir.path().string());
    // SetText hands over the script directly, so the index can be examined without a file and
    // without running anything.
    ASSERT_TRUE(file.SetText(script));
    EXPECT_EQ(file.IndexFunctions(), 1);
    ASSERT_EQ(file.FunctionCount(), 1);
    EXPECT_EQ(file.HeaderLine(0), "*/ Main()");
}

// A second opening mark inside an open comment ends the indexing at that point. What was indexed
// before it stays usable, so Main runs and its change is sent, but the exit status is 1 all the
// same.
TEST_F(ScriptFile, NestedCommentStopsIndexingButEarlierFunctionsStillRun) {
    std::string script = "Main()\n{\n  AddFixedGroupMember(GRP01, ST1)\n}\n"
                         "/* outer\n  /* inner */\n*/\n"
                         "Later()\n{\n  AddFixedGroupMember(GRP01, ST2)\n}\n";
    EXPECT_EQ(Run(script), 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Nesting comments not allowed");
    EXPECT_EQ(boxes.Shown()[0].title, "Error!");
    EXPECT_EQ(boxes.Shown()[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
    EXPECT_EQ(frame.sentChanges.size(), 1u);

    boxes.Clear();
    EXPECT_EQ(Run(script, "Later"), 1);
    // The order shows the two stages: indexing reports the nesting first, then the lookup fails
    // because Later stands after the place where indexing ended.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Nesting comments not allowed", kNotFound + "Later"}));
}

// The first comment is closed before the second opens, so the state has to be followed within the
// line and not just once per line.
TEST_F(ScriptFile, TwoCommentsOnOneLineAreNotNested) {
    CScriptFile file(frame, dir.path().string());
    ASSERT_TRUE(file.SetText("/* one */ /* two */\nMain()\n{\n}\n"));
    EXPECT_EQ(file.IndexFunctions(), 1);
    EXPECT_EQ(file.FunctionCount(), 1);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ScriptFile, HeaderLineWithTheBraceRunsButHidesTheFunctionsAfterIt) {
    std::string script = "Main() {\n  AddFixedGroupMember(GRP01, ST1)\n}\n"
                         "Other()\n{\n  AddFixedGroupMember(GRP01, ST2)\n}\n";
    // The first run gives status 0 and no message although Other was not indexed. The loss shows
    // only when Other is asked for, which is why the single message checked at the end belongs to
    // the second run.
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 0);
    EXPECT_EQ(Run(script, "Other"), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{kNotFound + "Other"});
}

TEST_F(ScriptFile, StatementOnTheBraceLineAndBraceWithParenthesisLinesRun) {
    // "{ cmd" runs the command; a "}" line holding "(" is a statement, not the end.
    std::string script = "Main()\n{ AddFixedGroupMember(GRP01, ST1)\n} AddFixedGroupMember(GRP01, ST2)\n"
                         "  AddFixedGroupMember(GRP01, IF4)\n}\n";
    EXPECT_EQ(Run(script), 0);
    // Port 4 is added by the line after the one that starts with "}", so it proves that the body
    // was still open there.
    for (int port : {1, 2, 4}) EXPECT_EQ(working.IsFixedGroupMember(265, port), 1) << port;
}

TEST_F(ScriptFile, MoreThanFiftyFunctionsAreRefusedAfterTheFiftieth) {
    std::string script;
    // The "x" closes each number, so that "F5x" is not part of "F51x" and every name matches its
    // own header alone.
    for (int i = 1; i <= 51; ++i) script += "F" + std::to_string(i) + "x()\n{\n}\n";
    CScriptFile file(frame, dir.path().string());
    ASSERT_TRUE(file.SetText(script));
    // The result is 0 because of the refusal, yet the first 50 functions stay in the index and can
    // be run.
    EXPECT_EQ(file.IndexFunctions(), 0);
    EXPECT_EQ(file.FunctionCount(), 50);
    EXPECT_EQ(Texts(), std::vector<std::string>{"ERROR: More than 50 User Functions, the rest is ignored from: F51x()"});
    // RunFunction gives 1 for a function that was found and run and 0 for one that was not, the
    // reverse of RunScriptFile, where 0 is success.
    EXPECT_EQ(file.RunFunction("F50x"), 1);
    EXPECT_EQ(file.RunFunction("F51x"), 0);
    EXPECT_TRUE(file.Failed());
}

// Each case breaks one limit on a line that would otherwise add ST1. The line is dropped as a
// whole, not run with the arguments that fit, and the message quotes it in full.
TEST_F(ScriptFile, ArgumentListsBeyondTheirSizesAreRefused) {
    struct Case {
        const char* name;
        std::string line;
        std::string message;
    } cases[] = {
        {"six arguments", "AddFixedGroupMember(GRP01, ST1, a, b, c, d)",
         "ERROR: More than 5 arguments: AddFixedGroupMember(GRP01, ST1, a, b, c, d)"},
        {"no closing parenthesis", "AddFixedGroupMember(GRP01, ST1",
         "ERROR: Missing \")\" after the arguments: AddFixedGroupMember(GRP01, ST1"},
        {"argument of 260 characters", "AddFixedGroupMember(GRP01, \"" + std::string(260, 'A') + "\")",
         "ERROR: Argument longer than 259 characters: AddFixedGroupMember(GRP01, \"" + std::string(260, 'A') +
             "\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        frame = FakeScriptFrame();
        frame.frameImage.CopyFrom(snapshot);
        working.CopyFrom(snapshot);
        EXPECT_EQ(Run(Body({c.line, "AddFixedGroupMember(GRP01, ST2)"})), 1);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(working.IsFixedGroupMember(265, 1), 0);
        EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1) << "the next line still runs";
    }
    // The largest allowed: five arguments, one of 259 characters.
    boxes.Clear();
    // The 259 characters are counted without the quotes, since the argument is 261 characters long
    // with them. The surplus arguments a and b are no error for a command that needs only two, as
    // long as there are no more than five.
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1, a, b, \"" + std::string(259, 'A') + "\")"})), 0);
    EXPECT_TRUE(Texts().empty());
}

// ---- going on-line and the final send ---------------------------------------------------

TEST_F(ScriptFile, FinalSendCarriesOnlyTheChangedBlocks) {
    frame.frameImage.AddPartyLineMember(201, 2);  // the frame's configuration differs from the PC's
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)"})), 0);
    EXPECT_EQ(frame.goOnLineCalls, 1);
    EXPECT_EQ(working.GetPresetTalk(2, 201), 1) << "the commands work on the frame's configuration";
    ASSERT_EQ(frame.sentChanges.size(), 1u);
    EXPECT_EQ(frame.sentChanges[0], std::set<std::string>{"FixedGroupMembers"});
    EXPECT_TRUE(*g_pConfigSnapshot == *g_pConfig) << "what was sent counts as applied";
}

TEST_F(ScriptFile, OnlyTheFirstCommandGoesOnLine) {
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)", "SetLocalForcedListen(ST1, ST2)",
                        "AddPartyLineMember(PL1, ST1)"})),
              0);
    EXPECT_EQ(frame.goOnLineCalls, 1);
    ASSERT_EQ(frame.sentChanges.size(), 1u);
    // "FixedGroupMembers" comes from the first command, and the other two add a single block
    // between them. The changes are gathered per block and sent once at the end, not once per
    // command.
    EXPECT_EQ(frame.sentChanges[0], (std::set<std::string>{"FixedGroupMembers", "PortLabelRelation"}));
}

// The frame cannot be reached here but is not reported as gone, so the run goes on to the end. The
// edits are then based on a configuration that was not read from the frame, and for that reason
// they stay local.
TEST_F(ScriptFile, FailedGoingOnLineSendsNothingAndFails) {
    frame.goOnLineWorks = false;
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)", "AddFixedGroupMember(GRP01, ST2)"})), 1);
    EXPECT_EQ(frame.goOnLineCalls, 2) << "each command that needs the frame tries again";
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1) << "the command still changes the image";
    EXPECT_TRUE(frame.sentChanges.empty()) << "defaults must never overwrite the frame";
}

// Once a failure leaves nothing that can reach the frame, the run ends there
// with its failure status: no later line asks the frame again (each would
// only repeat the message), and nothing is sent at the end.
TEST_F(ScriptFile, AFrameThatIsGoneEndsTheRun) {
    const std::vector<std::string> body = {"AddFixedGroupMember(GRP01, ST1)", "SetOperatingConfiguration(2)",
                                           "AddFixedGroupMember(GRP01, ST2)"};
    struct Case {
        const char* name;
        bool goOnLineWorks;
        int setOperatingResult;
        // In the second case the first command goes on-line and its edit is sent before the
        // switch, giving one send. The switch then returns 0 and the run stops. The script's
        // number 2 reaches the frame as 1.
        int goOnLineCalls;
        std::vector<int> operatingConfigs;
        std::size_t sends;  // the edits sent before the switch
    } cases[] = {
        {"going on-line", false, 1, 1, {}, 0},
        {"changing the operating configuration", true, 0, 1, {1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScriptFrame gone;
        // This flag separates the test from the plain failure to go on-line, where each later
        // command tries again. With it set, the first failure is the last contact.
        gone.frameGone = true;
        gone.frameImage.CopyFrom(snapshot);
        gone.goOnLineWorks = c.goOnLineWorks;
        gone.setOperatingResult = c.setOperatingResult;
        working.CopyFrom(snapshot);
        testsupport::WriteFile(dir.file("SCRIPT.TXT"), Body(body));
        CScriptFile file(gone, dir.path().string());
        EXPECT_EQ(file.RunScriptFile("Main"), 1);
        EXPECT_TRUE(file.Stopped());
        EXPECT_EQ(gone.goOnLineCalls, c.goOnLineCalls);
        EXPECT_EQ(gone.operatingConfigs, c.operatingConfigs);
        EXPECT_EQ(gone.sentChanges.size(), c.sends) << "no final send to a frame that is gone";
        EXPECT_EQ(working.IsFixedGroupMember(265, 2), 0) << "the last line never ran";
    }
}

TEST_F(ScriptFile, LaterSuccessfulGoingOnLineSendsWhatFollowedIt) {
    frame.goOnLineWorks = false;
    testsupport::WriteFile(dir.file("SCRIPT.TXT"), Body({"AddFixedGroupMember(GRP01, ST1)", "Retry()",
                                                         "AddFixedGroupMember(GRP01, ST2)"}) +
                                                       "Retry()\n{\n}\n");
    // The frame answers from the second attempt on.
    struct Retrying : FakeScriptFrame {
        void GoOnLine() override {
            // The base class counts each attempt, so the count is 1 when the second one begins.
            // Setting the flag before passing the call on makes that second attempt succeed.
            if (goOnLineCalls == 1) goOnLineWorks = true;
            FakeScriptFrame::GoOnLine();
        }
    } retrying;
    retrying.frameImage.CopyFrom(snapshot);
    retrying.goOnLineWorks = false;
    CScriptFile file(retrying, dir.path().string());
    // A failure is kept for the whole run: the later success lets the remaining change be sent but
    // does not turn the status back to 0.
    EXPECT_EQ(file.RunScriptFile("Main"), 1) << "the first attempt failed";
    EXPECT_EQ(retrying.goOnLineCalls, 2);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 0) << "reading the frame replaced the earlier change";
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 1);
    ASSERT_EQ(retrying.sentChanges.size(), 1u);
}

// A send result of 0 means failure. The fake still records the attempt, so one entry in
// sentChanges does not mean that the frame took the changes.
TEST_F(ScriptFile, FailedFinalSendFails) {
    frame.sendChangesResult = 0;
    EXPECT_EQ(Run(Body({"AddFixedGroupMember(GRP01, ST1)"})), 1);
    EXPECT_EQ(frame.sentChanges.size(), 1u);
    EXPECT_FALSE(*g_pConfigSnapshot == *g_pConfig) << "unsent changes are not marked as applied";
}

// Changing the operating configuration goes straight to the frame and edits no image, so it needs
// neither the on-line step nor a final send. The frame counts from 0, so the script's 2 arrives as
// 1.
TEST_F(ScriptFile, ScriptWithoutFrameCommandsNeitherGoesOnLineNorSends) {
    EXPECT_EQ(Run(Body({"SetOperatingConfiguration(2)"})), 0);
    EXPECT_EQ(frame.goOnLineCalls, 0);
    EXPECT_EQ(frame.operatingConfigs, std::vector<int>{1});
    EXPECT_TRUE(frame.sentChanges.empty());
}

// The line starts with the name of a defined function, but a command keyword anywhere in it
// decides. Taken as a call, it would have run Helper and added ST2 instead of ST1.
TEST_F(ScriptFile, LineWithAKeywordIsACommandNotACall) {
    std::string script = "Main()\n{\n  Helper AddFixedGroupMember(GRP01, ST1)\n}\nHelper()\n{\n"
                         "  AddFixedGroupMember(GRP01, ST2)\n}\n";
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(working.IsFixedGroupMember(265, 1), 1);
    EXPECT_EQ(working.IsFixedGroupMember(265, 2), 0);
}

}  // namespace
