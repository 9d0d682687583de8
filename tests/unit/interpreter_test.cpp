// The panel-script interpreter: statements, brackets, if, messages, functions, assignments
// and comparisons.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "script/interpreter.h"
#include "script/script_variables.h"
#include "test_support.h"

namespace {
// Every case starts from Score 3, Lives 2, p0 1, p1 7 and everything else 0.
struct InterpreterTest : ::testing::Test {
  void SetUp() override { Start(); }
  static void Start() {
    StartCleanEngine();
    SetScriptValue(TheEngine(), 3, "Score");
    SetScriptValue(TheEngine(), 2, "Lives");
    SetScriptValue(TheEngine(), 1, "p0");
    SetScriptValue(TheEngine(), 7, "p1");
  }
  // "Score=-2 p2=1": each named variable holds that value.
  static void ExpectValues(const char* expected, const std::string& context) {
    std::istringstream words(expected);
    std::string word;
    while (words >> word) {
      size_t eq = word.find('=');
      std::string name = word.substr(0, eq);
      EXPECT_EQ(GetScriptValue(TheEngine(), name.c_str()), std::stoi(word.substr(eq + 1)))
          << name << " after " << context;
    }
  }
  static bool Logged(const std::string& line) {
    return std::strstr(TheEngine().ListLog, ("\n" + line).c_str()) != nullptr;
  }
};

TEST_F(InterpreterTest, StatementsAndTheirResults) {
  struct Case {
    const char* script;
    int32_t result;
    const char* values;
  } cases[] = {
      {"p0=1;p1=0;", 1, "p0=1 p1=0"},
      {"p0=0;p1=0", 1, "p0=0 p1=7"},          // no final ';': the last one is not run
      {"Score>=100;Lives=9;", 0, "Lives=2"},  // a comparison ends the script
      {"Score<=100;Lives=9;", 1, "Lives=2"},
      {"Score==3;", 1, ""},
      {"Score!=3;", 0, ""},
      {"nothing==-9000;", 1, ""},  // a name that is no variable reads -9000
      {"Score-=5;", 1, "Score=-2"},
      {"Score+=4;", 1, "Score=7"},
      {"Score=-5;", 1, "Score=-5"},
      {"Score=5-3;", 1, "Score=5"},  // no expressions: the literal ends at '-'
      {"Score = 5;", 1, "Score=3"},  // "Score " is no variable
      {"Score=  +12x;", 1, "Score=12"},
      {"Score=;", 1, "Score=0"},                      // no digits give 0
      {"p1=1-=2;", 1, "p1=6"},                        // "-=" anywhere makes it a subtraction of 1
      {"Lives+=2147483647;", 1, "Lives=2147483647"},  // sums stop at the 32-bit limits
      {"Score=-2147483647;Score-=9;", 1, "Score=-2147483648"},
      {"if(Score>=100){Lives+=1;p2=1;};", 1, "Lives=2 p2=0"},
      {"Score=100;if(Score>=100){Lives+=1;p2=1;};", 1, "Lives=3 p2=1"},
      {"if(p0==1){p1=1;}p2=1;", 1, "p1=1 p2=0"},  // p2=1 lies between '}' and ';'
      {"if(p0==1)p1=1;", 1, "p1=7"},              // no '{': no body
      {"if(p0==1){p1=1};", 1, "p1=7"},            // the body's statement has no ';'
      {"ifxScore=8;", 1, "Score=8"},              // an if whose condition is "Score=8;"
      {"iffy=3;", 1, "Score=3"},
      {"if(p0==1){funct(quit);};p1=1;", 1, "p1=1"},  // quit in a body ends only the body
      {"if(p0==1){Score==3;Lives=0;};p1=2;", 1, "Lives=2 p1=2"},
      {"funct(quit);p0=0;", 0, "p0=1"},
      {"funct(qq);p0=0;", 0, "p0=1"},  // only the seventh character counts
      {"funct(menu);p0=0;", 1, "p0=0"},
      {"p3=(1};p4=1;", 1, "p3=0 p4=1"},  // '(' closed by '}'
      {"p3=(1;p4=1;", 1, "p3=0 p4=0"},   // ';' inside brackets: never finished
      {"P3=4;", 1, "p3=4"},
  };
  for (const Case& c : cases) {
    Start();
    EXPECT_EQ(RunScript(TheEngine(), c.script), c.result) << c.script;
    ExpectValues(c.values, c.script);
  }
}

TEST_F(InterpreterTest, MenuOpensTheInfoPanel) {
  EXPECT_EQ(RunScript(TheEngine(), "funct(menu);"), 1);
  EXPECT_EQ(TheEngine().infoPanelShown, 1);
}

TEST_F(InterpreterTest, UnknownFunctionsAndNonStatementsAreLoggedWithTheirSemicolon) {
  const char* scripts[] = {"funct(save);", "p0<5;", "hello;", "sm;"};
  for (const char* script : scripts) {
    Start();
    EXPECT_EQ(RunScript(TheEngine(), script), 1) << script;
    EXPECT_TRUE(Logged(std::string("Function '") + script + "' unknown")) << TheEngine().ListLog;
  }
  // Nothing is logged for assignments to names that are no variables.
  Start();
  RunScript(TheEngine(), "nothing=5;");
  EXPECT_STREQ(TheEngine().ListLog, "");
}

TEST_F(InterpreterTest, MessagesAreAppendedWithNothingBetweenThem) {
  RunScript(TheEngine(), "sm(reload.);sm(addball.);");
  EXPECT_STREQ(TheEngine().MessageQueue, "reload.addball.");
  TheEngine().MessageQueue[0] = '\0';
  RunScript(TheEngine(), "sm(a;b);sm(open.;");  // a ';' inside brackets belongs to the message
  EXPECT_STREQ(TheEngine().MessageQueue, "a;b");
}

TEST_F(InterpreterTest, AMessageThatDoesNotFitIsDroppedWhole) {
  Engine& e = TheEngine();
  std::memset(e.MessageQueue, 'x', 995);
  e.MessageQueue[995] = '\0';
  RunScript(e, "sm(reload.);");
  EXPECT_EQ(std::strlen(e.MessageQueue), 995u);
  RunScript(e, "sm(ab.);");  // 998 characters still fit with the terminator
  EXPECT_EQ(std::string(e.MessageQueue + 995), "ab.");

  // In a mode whose frame does not empty the queue, repeated messages stop at the last
  // whole one.
  e.MessageQueue[0] = '\0';
  for (int i = 0; i < 200; ++i) RunScript(e, "sm(addball.);");
  EXPECT_EQ(std::strlen(e.MessageQueue), 992u);  // 124 whole messages
  EXPECT_EQ(std::string(e.MessageQueue + 984), "addball.");
}

TEST_F(InterpreterTest, OnlyStatementsBeginningInTheFirst100CharactersRun) {
  // Fifteen statements of ten characters: those at positions 0 .. 90 run.
  std::string script;
  for (int i = 0; i < 15; ++i) script += "Score+=01;";
  ASSERT_EQ(script.size(), 150u);
  EXPECT_EQ(RunScript(TheEngine(), script.c_str()), 1);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 13);

  // A statement beginning at position 99 runs whole, even past the window.
  Start();
  EXPECT_EQ(RunScript(TheEngine(), (std::string(99, ';') + "Score+=100000;").c_str()), 1);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 100003);
  Start();
  RunScript(TheEngine(), (std::string(100, ';') + "Score+=1;").c_str());
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 3);
}

TEST_F(InterpreterTest, ALongStatementIsCutAfter99CharactersAndTheRestBeginsTheNext) {
  // The first statement is "p5=1xxx..." (99 characters); "p6=1;" begins at 99 and runs.
  EXPECT_EQ(RunScript(TheEngine(), ("p5=1" + std::string(95, 'x') + "p6=1;").c_str()), 1);
  ExpectValues("p5=1 p6=1", "cut at 99");
  // One character more and the second statement begins at 100: not run.
  Start();
  RunScript(TheEngine(), ("p5=1" + std::string(96, 'x') + "p6=1;").c_str());
  ExpectValues("p5=1 p6=0", "cut at 100");
  // A cut statement is logged without a ';'.
  Start();
  RunScript(TheEngine(), (std::string(120, 'y') + ";").c_str());
  EXPECT_TRUE(Logged("Function '" + std::string(99, 'y') + "' unknown"));
}

TEST_F(InterpreterTest, ConditionsOfConditionsRunUntilTheStatementIsUsedUp) {
  // "ifx" thirty times: each condition is the statement from its fourth character, so the
  // innermost one is "Score=9;".
  std::string script;
  for (int i = 0; i < 30; ++i) script += "ifx";
  script += "Score=9;";
  ASSERT_LT(script.size(), 99u);
  EXPECT_EQ(RunScript(TheEngine(), script.c_str()), 1);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 9);
}
}  // namespace
