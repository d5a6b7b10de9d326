// The web requests against a server on 127.0.0.1: the address and its parameters, the
// reply rules, a server that never answers, a long reply, and the refusals: plain HTTP
// where it is not allowed, an address past its limit; the sign-up dialog's OK button.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ProgramDirectory.h"
#include "Kernel/ZR_SaveRecords.h"
#include "Kernel/ZR_Settings.h"
#include "LocalHttpServer.h"
#include "ZR_SignUp.h"
#include "ZR_WebRequests.h"
#include "fixtures/ScratchDirectory.h"
#include "platform/wininet/wininet.h"

namespace {

using web_test::LocalHttpServer;

// Runs the request code against a small local HTTP server and checks both sides: the answer the
// caller gets and the request line the server received. Control goes through Settings.txt in a
// scratch folder: a test starts its server first, because the server's address is written into the
// settings, and then makes its requests. Where a request must be refused before sending, the proof
// is that the server's request list stays empty. The text helpers and the WinInet layer are tested
// without the fixture, as they need no settings file.
class WebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadRequestFormats();
    log_.Open();
  }
  // Settings outlive a test, so they are dropped here; otherwise the next test could start with
  // the address of a server that is gone.
  void TearDown() override { ForgetSettings(); }

  // The temporary stream closes at the end of its statement, so the file is complete before the
  // settings are forgotten and the next lookup reads the new text.
  void UseSettings(const std::string& text) {
    std::ofstream(scratch_.path() / "Settings.txt") << text;
    ForgetSettings();
  }
  // The server speaks plain HTTP, so its address alone would be refused; the loopback key has to
  // be 1 as well.
  void UseServer(const LocalHttpServer& server, long totalTimeoutMs = 5000) {
    UseSettings("# the test server\nweb-base-address = " + server.BaseAddress() +
                "\nweb-plain-http-loopback = 1\nweb-total-timeout-ms = " + std::to_string(totalTimeoutMs) + "\n");
  }
  std::string LogText() const {
    std::ifstream in(scratch_.path() / "Exception.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Declared before the log, so it is built first and destroyed last. The log's path comes from
  // GlobalProgramDir, and LogText reads the same file name from this folder, so the two must be
  // the same place.
  fixtures::ScratchDirectory scratch_;
  CZR_Log log_{GlobalProgramDir + "\\Exception.log"};
};

// The accepted texts have an @ and a dot, each somewhere between the first and last character, in
// either order. "a.b@c" passes, while "a@." fails because its dot comes last. Spaces count as
// characters, so " @b.c" passes although nothing but a space precedes the @.
TEST(WebText, EmailCheckSeesTheTextAsTyped) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"a@b.c", true},   {"a.b@c", true},      {" @b.c", true},  {"a@b.c.", true}, {"a@b.c@", true},
      {"a@b", false},    {"@ab.c", false},     {"ab.c@", false}, {".a@bc", false}, {"abc.", false},
      {"a@bc", false},   {"ab.cd", false},     {"", false},      {"a@.", false},
  };
  for (const auto& entry : cases) EXPECT_EQ(IsValidEmail(entry.text), entry.valid) << entry.text;
}

// Bytes above 0x7F must give two hex digits, "\xC0" becoming "%C0", which a sign-extended char
// would break. A space becomes %20, not a plus sign.
TEST(WebText, PercentEncodingKeepsOnlyTheUnreservedBytes) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"Az09-._~", "Az09-._~"},  {"a b", "a%20b"},        {"a@b.c", "a%40b.c"},  {"&=?%+/", "%26%3D%3F%25%2B%2F"},
      {"\xC0\xFF", "%C0%FF"},     {"\"#'", "%22%23%27"},  {"", ""},
  };
  for (const auto& entry : cases) EXPECT_EQ(PercentEncoded(entry.text), entry.encoded) << entry.text;
  // Inner spaces go too, unlike with a trim.
  EXPECT_EQ(StripSpaces(" a b  c "), "abc");
}

TEST(WebText, TemplatesAreFilledByConcatenation) {
  // A filled-in value is not scanned again: the "%s%n" given for c arrives unchanged, so text
  // typed by a player cannot act as a format. %d takes its value as text, just like %s.
  EXPECT_EQ(FilledTemplate("/x?a=%s&b=%d&c=%s", {"1", "2", "%s%n"}), "/x?a=1&b=2&c=%s%n");
  // A percent sign that starts neither %s nor %d is copied as it stands.
  EXPECT_EQ(FilledTemplate("100% of %s %x", {"it"}), "100% of it %x");
  // A placeholder without a value left for it becomes empty text.
  EXPECT_EQ(FilledTemplate("%s and %s", {"one"}), "one and ");
}

// Counting from 0, "REGISTERED: 0" has its digit at index 12, after ten letters, the colon and the
// space. "REGISTERED:0" ends at index 11 and is refused. The last case has a different beginning
// but a 0 at index 12, so the position decides, not the word before it.
TEST_F(WebRequests, TheSignUpSendsItsParametersInOrderAndReadsByte12) {
  const struct {
    std::string reply;
    bool accepted;
  } cases[] = {
      {"REGISTERED: 0", true}, {"REGISTERED: 1", false}, {"REGISTERED:0", false}, {"", false},
      {"0           0 and then a long tail" + std::string(3000, 'x'), true},
  };
  for (const auto& entry : cases) {
    // A fresh server for each case keeps the count of requests at one.
    LocalHttpServer server(entry.reply);
    UseServer(server);
    EXPECT_EQ(SendSignUp("Ann Lee", "O'Neil", "ann@mail.example", "New York", "Cote d'Ivoire"), entry.accepted)
        << entry.reply;
    ASSERT_EQ(server.Requests().size(), 1u);
    // The order on the wire differs from the order of the arguments: the email goes first, and the
    // country precedes the city.
    EXPECT_EQ(server.Requests()[0],
              "GET /cgi-bin/serv_reg.pl?NEW=1&PROECT=vaskdrift&EMAIL=ann%40mail.example&FIRST_NAME=Ann%20Lee"
              "&LAST_NAME=O%27Neil&COUNTRY=Cote%20d%27Ivoire&CITY=New%20York HTTP/1.1");
  }
  // The email holds "ann" whether encoded or not, so finding it would mean the address had reached
  // the log.
  EXPECT_EQ(LogText().find("ann"), std::string::npos) << LogText();
}

TEST_F(WebRequests, AHallOfFameEntryReadsTheFirstByte) {
  for (const auto& [reply, accepted] : {std::pair{"0", true}, {"1 refused", false}, {"", false}}) {
    LocalHttpServer server(reply);
    UseServer(server);
    // The score is signed; its minus sign is an unreserved character and goes out unencoded.
    EXPECT_EQ(SubmitHallOfFame("a b@c.d", -5, 120), accepted) << reply;
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /cgi-bin/vask_hof_add.pl?eml=a%20b%40c.d&sc=-5&lvl=120 HTTP/1.1");
  }
}

TEST_F(WebRequests, AServerThatNeverAnswersIsEndedByTheTimeout) {
  // The third argument makes the server accept the request without replying.
  LocalHttpServer server("", 200, false);
  UseServer(server, 300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SubmitHallOfFame("a@b.c", 1, 1));
  // The bound is far above the 300 ms timeout, so a slow machine does not fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // The request did arrive, so the failure comes from waiting for the reply and not from a refusal
  // to send.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebRequests, AnErrorStatusIsARefusal) {
  // The body starts with the 0 that means acceptance, so the refusal can come only from the
  // status.
  LocalHttpServer server("0 but not found", 404);
  UseServer(server);
  EXPECT_FALSE(SubmitHallOfFame("a@b.c", 1, 1));
}

TEST_F(WebRequests, PersonalDataNeedsHttpsExceptToALoopbackTestServer) {
  // The server would answer with acceptance, so a request that slipped through would show up as a
  // true result as well as in the request list.
  LocalHttpServer server("0");
  // Each entry breaks one condition: no address, loopback key absent, key set to 0, a host that is
  // not loopback, a scheme other than HTTP, a path after the host, and a user name before it.
  const struct {
    std::string settings;
  } refused[] = {
      {""},
      {"web-base-address = " + server.BaseAddress() + "\n"},
      {"web-base-address = " + server.BaseAddress() + "\nweb-plain-http-loopback = 0\n"},
      {"web-base-address = http://games.example\nweb-plain-http-loopback = 1\n"},
      {"web-base-address = ftp://127.0.0.1\nweb-plain-http-loopback = 1\n"},
      {"web-base-address = " + server.BaseAddress() + "/path\nweb-plain-http-loopback = 1\n"},
      {"web-base-address = http://user@127.0.0.1\nweb-plain-http-loopback = 1\n"},
  };
  for (const auto& entry : refused) {
    UseSettings(entry.settings);
    EXPECT_FALSE(SubmitHallOfFame("a@b.c", 1, 1)) << entry.settings;
    EXPECT_FALSE(RequestAddress(GlobalHallOfFameRequestFormat, {"x", "1", "1"})) << entry.settings;
  }
  EXPECT_TRUE(server.Requests().empty());
  // HTTPS needs no loopback key. The address is only built here, not requested.
  UseSettings("web-base-address = https://games.example\n");
  EXPECT_EQ(RequestAddress(GlobalHallOfFameRequestFormat, {"x", "1", "2"}),
            "https://games.example/cgi-bin/vask_hof_add.pl?eml=x&sc=1&lvl=2");
}

TEST_F(WebRequests, AnAddressPastItsLimitIsNotSent) {
  LocalHttpServer server("REGISTERED: 0");
  UseServer(server);
  // The length with five empty values is the fixed part of the address. The city then fills the
  // rest exactly up to kMaxRequestAddress; its letters need no encoding, so each adds one
  // character.
  const std::size_t fixed = RequestAddress(GlobalSignUpRequestFormat, {"", "", "", "", ""})->size();
  // "c%40d.e", "a" and "b" take 9 characters.
  const std::string fits(kMaxRequestAddress - fixed - 9, 'c');
  EXPECT_TRUE(SendSignUp("a", "b", "c@d.e", fits, ""));
  // One letter more puts the address one past the limit.
  EXPECT_FALSE(SendSignUp("a", "b", "c@d.e", fits + "c", ""));
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(WinInet, TheReplyIsReadPieceByPieceToItsEnd) {
  LocalHttpServer server(std::string(5000, 'r'));
  HINTERNET internet = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  HINTERNET request = InternetOpenUrlA(internet, (server.BaseAddress() + "/x").c_str(), nullptr, 0,
                                       INTERNET_FLAG_NO_CACHE_WRITE, 0);
  ASSERT_NE(request, nullptr);
  char buffer[1024];
  DWORD read = 0;
  std::size_t total = 0;
  int reads = 0;
  // The end of the reply is a read that succeeds with 0 bytes, so both conditions are needed to
  // tell data from the end.
  while (InternetReadFile(request, buffer, sizeof buffer, &read) && read > 0) {
    total += read;
    ++reads;
  }
  EXPECT_EQ(total, 5000u);
  // 5000 bytes through a 1024-byte buffer are four full reads, 4096 bytes, and a last one of 904.
  // The count holds only if each read fills the buffer while data remains.
  EXPECT_EQ(reads, 5);
  // The session handle is not a request and has nothing to read.
  EXPECT_FALSE(InternetReadFile(internet, buffer, sizeof buffer, &read));
  EXPECT_TRUE(InternetCloseHandle(request));
  EXPECT_TRUE(InternetCloseHandle(internet));
  EXPECT_FALSE(InternetCloseHandle(nullptr));
}

TEST_F(WebRequests, SignUpOkChecksTheFieldsThenKeepsAndSendsTheEmail) {
  LocalHttpServer server("REGISTERED: 0");
  UseServer(server);
  SaveBlock save{};
  // A result without a value means that the dialog stays open. The last email has 65 characters,
  // 60 and "@d.ef", and is refused for its length although its form is valid.
  const struct {
    SignUpFields fields;
  } stayOpen[] = {
      {{"", "b", "c@d.e", "", ""}},
      {{"a", "", "c@d.e", "", ""}},
      {{"a", "b", "", "", ""}},
      {{"a", "b", "cd.e", "", ""}},
      {{"a", "b", std::string(60, 'm') + "@d.ef", "", ""}},
  };
  for (const auto& entry : stayOpen) {
    EXPECT_FALSE(OnSignUpOk(entry.fields, save).result.has_value()) << entry.fields.email;
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(save.email[0], '\0');
  // The email is checked as typed and stripped afterwards: " @d.e" passes because the @ is not
  // first, then is kept and sent as "@d.e". Stripping first would make it invalid. A first name of
  // spaces is not empty, so it passes and goes out as %20%20%20.
  const SignUpAnswer accepted = OnSignUpOk({"   ", "b", " @d.e", "", ""}, save);
  EXPECT_EQ(accepted.result, 1);
  EXPECT_STREQ(save.email, "@d.e");
  EXPECT_EQ(save.signedUp, 1);
  EXPECT_EQ(GlobalSignUpEmail, "@d.e");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("EMAIL=%40d.e&FIRST_NAME=%20%20%20&"), std::string::npos);
  // The space after "CITY=" is the one before "HTTP/1.1", which shows that the city is empty and
  // comes last.
  EXPECT_NE(server.Requests()[0].find("&COUNTRY=&CITY= "), std::string::npos);
}

TEST_F(WebRequests, ARefusedSignUpKeepsTheEmailButNotTheSignedUpByte) {
  LocalHttpServer server("REGISTERED: 1");
  UseServer(server);
  SaveBlock save{};
  // This global outlasts a test, so an email left by an accepted sign-up has to be cleared before
  // the check below means anything.
  GlobalSignUpEmail.clear();
  // 59 and 4 make 63 characters, which must come back whole from the save's fixed-size field.
  const std::string longest = std::string(59, 'm') + "@d.e";
  // A refusal by the server is the value 0, distinct from the missing value that keeps the dialog
  // open.
  EXPECT_EQ(OnSignUpOk({"a", "b", longest, "", ""}, save).result, 0);
  EXPECT_EQ(std::string(save.email), longest);
  EXPECT_EQ(save.signedUp, 0);
  EXPECT_TRUE(GlobalSignUpEmail.empty());
}

}  // namespace
