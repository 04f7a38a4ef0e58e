// Each exit status that the manual page names is the one the program gives.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "e2e/harness.h"
#include "e2e/shell_fixture.h"

namespace vorn::e2e {
namespace {

// The statuses tagged in the manual page's EXIT STATUS section (".TP" then ".B status").
std::set<std::string> DocumentedStatuses() {
  // If the page cannot be opened, the loop never runs and the empty set makes the comparison with
  // the expected statuses fail.
  std::ifstream in(VORN_MAN_PAGE);
  std::set<std::string> statuses;
  std::string line, previous;
  bool inSection = false;
  while (std::getline(in, line)) {
    // Each .SH heading switches collecting on or off, so tagged entries of other sections are left
    // out.
    if (line.starts_with(".SH")) inSection = line == ".SH EXIT STATUS";
    // Requiring .TP on the line before keeps bold words in the running text from being taken for
    // statuses.
    if (inSection && previous == ".TP" && line.starts_with(".B ")) statuses.insert(line.substr(3));
    previous = line;
  }
  return statuses;
}

TEST(ExitStatus, TheManualPageNamesTheseStatuses) {
  EXPECT_EQ(DocumentedStatuses(), (std::set<std::string>{"0", "1", "2", "128+N"}));
}

TEST(ExitStatus, OneAndTwoWhenTheProgramCannotStart) {
  struct Case {
    // The redirections are part of the string. /dev/full refuses every write, which makes
    // --version fail on output.
    const char* arguments;
    int status;
    const char* error;  // what standard error begins with
  };
  const Case cases[] = {
      {"notes.txt </dev/null", 1, "vorn: standard input and output must be a terminal\n"},
      {"--version >/dev/full", 1, "vorn: cannot write: "},
      {"--bogus >/dev/null", 2,
       "vorn: unknown option --bogus\nUsage: vorn [switches] [file]\nTry 'vorn --help' for more "
       "information.\n"},
      {"--help >/dev/null", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string error;
    EXPECT_EQ(RunRedirected(c.arguments, error), c.status);
    // Only the beginning is compared, so whatever follows "cannot write: " may vary.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
  }
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need the fixture have
// a suite name of their own.
class ExitStatusSession : public ShellSession {};

TEST_F(ExitStatusSession, ZeroWhenEndedAsAsked) {
  write("notes.txt", "text\r\n");
  {
    TerminalSession& vorn = start({"notes.txt"});
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
    quit(vorn);
    EXPECT_EQ(vorn.exitStatus(), 0) << "the EXIT box";
  }
  TerminalSession& vorn = start({"notes.txt"});
  ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
  vorn.type("x");
  // Seeing the typed character first makes sure that the text has changed before F10 is sent.
  ASSERT_TRUE(vorn.waitForText("xtext"));
  vorn.type(keys::kF10);
  ASSERT_TRUE(vorn.waitForExit()) << vorn.screenText();
  EXPECT_EQ(vorn.exitStatus(), 0) << "F10";
  EXPECT_EQ(read("notes.txt"), "xtext\r\n");
}

TEST_F(ExitStatusSession, OneOnATerminalThatCannotPlaceTheCursor) {
  LaunchOptions options = launch({"notes.txt"});
  // The terminfo entry "dumb" has no cursor addressing, so the program has to give up at startup.
  options.env = {{"TERM", "dumb"}};
  TerminalSession& vorn = startWith(options);
  ASSERT_TRUE(vorn.waitForExit());
  EXPECT_EQ(vorn.exitStatus(), 1);
  EXPECT_TRUE(vorn.contains("vorn: the terminal cannot place the cursor")) << vorn.screenText();
}

TEST_F(ExitStatusSession, HundredTwentyEightAndTheSignalWhenEndedByOne) {
  struct Case {
    int signal;
    int status;  // -1: the program dies by the signal itself, as a crash does
  };
  const Case cases[] = {
      {SIGHUP, 129}, {SIGINT, 130}, {SIGQUIT, 131}, {SIGTERM, 143}, {SIGSEGV, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    write("notes.txt", "text\r\n");
    TerminalSession& vorn = start({"notes.txt"});
    // The signal is sent only once the screen is drawn, so that it meets a running program and not
    // one still starting.
    ASSERT_TRUE(vorn.waitForText("F10=Save/Exit")) << vorn.screenText();
    vorn.signal(c.signal);
    ASSERT_TRUE(vorn.waitForExit());
    EXPECT_EQ(vorn.exitStatus(), c.status);
    // A status of 128 + N is an ordinary exit, as SIGTERM, 15, gives 143, so no terminating signal
    // is reported. For SIGSEGV it is the other way round: the signal is reported and the exit
    // status is -1.
    EXPECT_EQ(vorn.termSignal(), c.status < 0 ? c.signal : 0);
  }
}

}  // namespace
}  // namespace vorn::e2e
