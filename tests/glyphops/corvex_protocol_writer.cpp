// The protocol writer: value fields, paging, file naming, questions and record-file
// statuses, against files written out by hand from the protocol format.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fortran_format.h"
#include "protocol_writer.h"
#include "scoped_temp_dir.h"

namespace {

// Records are 80 columns wide, so a shorter string gets blanks and a longer one is cut at column
// 80.
std::string pad(std::string s) {
  s.resize(80, ' ');
  return s;
}

// Binary mode keeps form feeds and line ends as written, so the comparison is byte for byte; a
// file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Returns all that was written since the stream was created, not just the latest output. The flush
// and rewind are what make switching from writing to reading valid, and reading to the end leaves
// the position ready for further writes.
std::string read_stream(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<char>(c));
  return out;
}

// One-digit values show both kinds of padding in the header: day and month are filled with blanks
// (" 5. 3."), hour and minute with zeros ("09:07").
void fixed_clock(int& day, int& month, int& year, int& hour, int& minute) {
  day = 5;
  month = 3;
  year = 2026;
  hour = 9;
  minute = 7;
}

// A writer set up as the hinting engine sets up its own: line base 216, message base
// 16, page length 60, screen and input on temporary files.
struct Engine {
  // Declared before the writer and so destroyed after it: the folder exists as long as the writer
  // may use a file in it.
  ScopedTempDir dir;
  ProtocolWriter w;
  std::FILE* screen = std::tmpfile();
  std::FILE* input = std::tmpfile();
  Engine() {
    w.input_unit = 5;
    w.screen_unit = 6;
    w.protocol_unit = 4;
    w.line_base = 216;
    w.message_base = 16;
    // Blank records throughout, so a message or line that a test does not set prints as 80 blanks.
    w.message_table.assign(439, pad(""));
    w.screen_mode = 2;
    w.directory = dir.path();
    w.clock = fixed_clock;
    w.bind_unit(6, screen);
    w.bind_unit(5, input);
    w.reset(60);
  }
  ~Engine() {
    // Must come before the closes below, while the streams bound to units 5 and 6 are still open.
    w.finish();
    std::fclose(screen);
    std::fclose(input);
  }
  void set_message(int n, const std::string& text) { w.message_table[16 + n - 2] = pad(text); }
  void set_line(int n, const std::string& text) { w.message_table[216 + n - 2] = pad(text); }
  // Tests call this before finish(), so a protocol line must already have reached the disk when
  // the write call returns.
  std::string file() { return slurp(w.protocol_path()); }
};

// Spelled out by hand as a check on header_for: 4 + 45 columns before the date, 10 for the date, 5
// blanks, the time at offset 64, the page at offset 71, and 3 blanks to make 81.
const std::string kHeader = "\n" + std::string(" RUN") + std::string(45, ' ') + " 5. 3.2026" +
                            "     " + "09:07" + "  " + "page  1" + "   " + "\n\n";

std::string header_for(const std::string& title, int page) {
  // One leading blank plus the 80-column title gives 81 characters, so the offsets below are one
  // more than those in the title. The date, time and page overwrite whatever a long title has in
  // those columns.
  std::string record = " " + pad(title);
  char date[64];
  std::snprintf(date, sizeof date, "%2d.%2d.%4d", 5, 3, 2026);
  record.replace(49, 10, date);
  record.replace(64, 5, "09:07");
  char pg[16];
  std::snprintf(pg, sizeof pg, "page%3d", page);
  record.replace(71, 7, pg);
  return "\n" + record + "\n\n";
}

}  // namespace

TEST(ProtocolFields, FillsIntegerRealAndTextFields) {
  // Fields are replaced in place, so the text after them keeps its column. A number fills its
  // format width: "@i5@@" is 5 columns and so is "  -42". A text field closed by a run of "@"
  // takes its full width, as "@3a2@@" takes 6 characters; one closed by a single "@" takes only as
  // many as stand between the signs, so "@2a2@" takes "PQR" and leaves 2 blanks. Each list is used
  // up from left to right: the name line splits its text into 10, 2 and 6 characters.
  struct Case {
    const char* record;
    std::vector<int> ints;
    std::vector<float> reals;
    const char* text;
    const char* expected;
  } cases[] = {
      {"?f019? illegal character name @3a2@@", {}, {}, "ABCDEF",
       "?f019? illegal character name ABCDEF"},
      {"x @a2@ y", {}, {}, "PQRS", "x PQ   y"},
      {"x @2a2@ y", {}, {}, "PQRS", "x PQR   y"},
      {"n=@i4@", {7}, {}, "", "n=   7"},
      {"v=@f7.0@@", {}, {12.0f}, "", "v=    12."},
      {"@i4@ and @i5@@", {3, -42}, {}, "", "   3 and   -42"},
      {"r=@f9.2@@@@ s=@f9.2@@@@", {}, {3.14159f, -1.5f}, "", "r=     3.14 s=    -1.50"},
      {"name @5a2@@@@@@.@a2@ ch @3a2@@", {}, {}, "TYPEFACE01AB   123",
       "name TYPEFACE01.AB   ch    123"},
      // Malformed fields stay as written.
      {"no close @i4 here", {1}, {}, "", "no close @i4 here"},
      {"too long @i1234567890@", {1}, {}, "", "too long @i1234567890@"},
      {"@x plain @ text", {}, {}, "", "@x plain @ text"},
      // An integer too wide for its field becomes asterisks, as Fortran writes it.
      {"@i2@", {12345}, {}, "", "**"},
  };
  ProtocolWriter w;
  for (const auto& c : cases) {
    std::string line = c.record;
    // The line goes in at its own length and comes back filled to 80 columns, even when no field
    // was replaced.
    w.fill_message_fields_(line, c.ints, c.reals, c.text);
    EXPECT_EQ(line, pad(c.expected)) << c.record;
  }
}

TEST(ProtocolFields, AtSignsAtTheEndOfTheRecord) {
  ProtocolWriter w;
  // The only "@" in column 80: unchanged.
  std::string line = pad("");
  line[79] = '@';
  const std::string before = line;
  w.fill_message_fields_(line, std::vector<int>{1}, {}, "ABC");
  EXPECT_EQ(line, before);
  // A numeric field whose "@" run reaches column 80 stays as written.
  line = pad("");
  // Offset 74 is column 75, so these six characters end exactly at column 80.
  line.replace(74, 6, "@i4@@@");
  const std::string numeric = line;
  w.fill_message_fields_(line, std::vector<int>{5}, {}, "");
  EXPECT_EQ(line, numeric);
  // A text field may run to column 80.
  line = pad("");
  // A digit alone is enough for a text field; the width of 6 comes from the "@" run, not from the
  // 3, and "gh" is dropped.
  line.replace(74, 6, "@3@@@@");
  w.fill_message_fields_(line, {}, {}, "abcdefgh");
  EXPECT_EQ(line.substr(74), "abcdef");
}

// Output of gfortran 12 for the same descriptors (written down from its run).
TEST(FortranFormat, MatchesGfortranOutput) {
  // The rounding rows matter most: -2.5 and 0.125 are exact ties and go to the even digit (-2. and
  // 0.12), while -0.005 as a float lies just below the tie, so it rounds to zero but keeps its
  // sign. 99.96 grows to 100.0 and still fits its 5 columns.
  struct Case {
    const char* format;
    bool integer;
    int i;
    float r;
    int width;
    const char* expected;
  } cases[] = {
      {"(i4)", true, 7, 0, 4, "   7"},       {"(i4)", true, -123, 0, 4, "-123"},
      {"(i4)", true, 12345, 0, 4, "****"},   {"(i2.2)", true, 5, 0, 2, "05"},
      {"(i5)", true, 0, 0, 5, "    0"},      {"(f7.0)", false, 0, 12.0f, 7, "    12."},
      {"(f9.2)", false, 0, 3.14159f, 9, "     3.14"},
      {"(f9.2)", false, 0, 1234567.0f, 9, "*********"},
      {"(f6.3)", false, 0, 0.5f, 6, " 0.500"},
      {"(f5.1)", false, 0, 99.96f, 5, "100.0"},
      {"(f7.0)", false, 0, -2.5f, 7, "    -2."},
      {"(f9.2)", false, 0, 0.125f, 9, "     0.12"},
      {"(f9.2)", false, 0, -0.005f, 9, "    -0.00"},
      {"(f6.2)", false, 0, -0.5f, 6, " -0.50"},
  };
  for (const auto& c : cases) {
    std::string out;
    const bool ok = c.integer ? fortran_format::write_integer(c.format, c.i, c.width, out)
                              : fortran_format::write_real(c.format, c.r, c.width, out);
    EXPECT_TRUE(ok) << c.format;
    EXPECT_EQ(out, c.expected) << c.format << " " << c.i << " " << c.r;
  }
  std::string out;
  // An unknown descriptor reports failure but still hands back a field of the full width, in
  // blanks.
  EXPECT_FALSE(fortran_format::write_integer("(q4)", 1, 4, out));
  EXPECT_EQ(out, "    ");
}

TEST(ProtocolFile, FirstLineOpensTheFileWithHeader) {
  Engine e;
  e.w.title = pad("RUN");
  e.set_line(1, "first line @i4@");
  // Mode 2 sends the line to both the screen and the file; the first line for the file is what
  // opens it.
  e.w.write_protocol_line_(std::vector<int>{42}, {}, "", 1, 2, &ProtocolWriter::write_page_header_);
  EXPECT_EQ(e.w.file_state, 1);
  EXPECT_EQ(e.w.protocol_path(), e.dir / "RUN.pro");
  // The file gets a blank record, the header, and the line with one leading blank and no trailing
  // ones. The screen gets the bare 80 columns without a header.
  EXPECT_EQ(e.file(), std::string("  \n") + header_for("RUN", 1) + " first line   42\n");
  EXPECT_EQ(header_for("RUN", 1), kHeader);
  EXPECT_EQ(read_stream(e.screen), pad("first line   42") + "\n");
}

TEST(ProtocolFile, PageTwoStartsAtTheFiftyFifthLine) {
  Engine e;
  e.w.title = pad("RUN");
  e.set_line(3, "line @i4@");
  std::string expected = "  \n" + header_for("RUN", 1);
  for (int k = 1; k <= 60; ++k) {
    e.w.write_protocol_line_(std::vector<int>{k}, {}, "", 3, 3, &ProtocolWriter::write_page_header_);
    if (k == 55) expected += " \f\n" + header_for("RUN", 2);
    char buf[32];
    std::snprintf(buf, sizeof buf, " line %4d\n", k);
    expected += buf;
  }
  EXPECT_EQ(e.file(), expected);
  EXPECT_EQ(e.w.page_number, 2);
  EXPECT_EQ(read_stream(e.screen), "");  // mode 3: file only
}

TEST(ProtocolFile, NamingRule) {
  // Folders are stripped up to the last slash and a blank title gives a default name. A
  // blank-padded title gets ".pro", but one ended by a null character is used as it stands. The
  // 77-character name also stays bare, since four more would make 81 columns.
  struct Case {
    std::string title;
    std::string name;
  } cases[] = {
      {pad(""), "tarsel.pro"},
      {pad("fonts/run"), "run.pro"},
      {pad("a/b/c/job7"), "job7.pro"},
      {[] {
         // The explicit length of 6 keeps the null character and the "x" behind it, which must not
         // show up in the name.
         std::string t = pad("");
         t.replace(0, 6, std::string("conv\0x", 6));
         t[4] = '\0';
         t.resize(80, '\0');
         return t;
       }(),
       "conv"},
      {std::string("imported.qk\0", 12) + std::string(68, ' '), "imported.qk"},
      {pad(std::string(77, 'L')), std::string(77, 'L')},
  };
  for (const auto& c : cases) {
    ProtocolWriter w;
    w.title = c.title;
    EXPECT_EQ(w.protocol_file_name(), c.name) << c.title;
  }
}

TEST(ProtocolFile, OpenFailureStopsFileOutputOnly) {
  Engine e;
  e.w.directory = e.dir / "missing-folder";
  e.set_line(1, "hello");
  e.w.write_protocol_line_({}, {}, "", 1, 2, &ProtocolWriter::write_page_header_);
  // The state is 0 before the first file line, 1 once the file is open and -1 after a failed open.
  EXPECT_EQ(e.w.file_state, -1);
  e.w.write_protocol_line_({}, {}, "", 1, 2, &ProtocolWriter::write_page_header_);
  EXPECT_EQ(read_stream(e.screen), pad("hello") + "\n" + pad("hello") + "\n");
}

TEST(ProtocolQuestions, AnswersAndModes) {
  // Only 1 and 2 are passed on as answers; any other reply, an empty line included, counts as 0.
  struct Case {
    const char* input;
    int answer;
  } cases[] = {{"1\n", 1}, {"2\n", 2}, {"3\n", 0}, {"\n", 0}};
  for (const auto& c : cases) {
    Engine e;
    e.w.dialog_flag = 1;
    e.set_message(7, "?f007? character name list overflow");
    e.set_line(2, "1=continue, <cr>=end");
    std::fputs(c.input, e.input);
    // Puts the writer at the start of the reply; without it the read would begin after the text
    // just written.
    std::rewind(e.input);
    // A value the call never returns, so the check fails if the answer is not set.
    int answer = -5;
    e.w.protocol_message_({}, {}, "", 7, 2, &ProtocolWriter::write_page_header_, answer);
    EXPECT_EQ(answer, c.answer) << c.input;
    EXPECT_EQ(read_stream(e.screen), pad("?f007? character name list overflow") + "\n" +
                                         pad("1=continue, <cr>=end") + "\n?");
    EXPECT_EQ(e.w.file_state, 0);  // a question never reaches the file
  }
  {
    // Negative modes get no reply on the input. Mode -1 gives answer 1 and leaves the file
    // unopened, whereas mode -2 does open it.
    Engine e;
    e.w.dialog_flag = 1;
    int answer = -5;
    e.w.protocol_message_({}, {}, "", 7, -1, &ProtocolWriter::write_page_header_, answer);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(e.w.file_state, 0);
    e.w.protocol_message_({}, {}, "", 7, -2, &ProtocolWriter::write_page_header_, answer);
    EXPECT_EQ(answer, 1);  // untouched
    EXPECT_EQ(e.w.file_state, 1);
  }
  {
    Engine e;  // dialog flag 0: no question
    int answer = -5;
    e.w.protocol_message_({}, {}, "", 7, 2, &ProtocolWriter::write_page_header_, answer);
    EXPECT_EQ(answer, 1);
    // The message record is blank in this engine, so a blank line is printed, with no prompt text
    // and no "?" after it.
    EXPECT_EQ(read_stream(e.screen), pad("") + "\n");
  }
}

TEST(ProtocolQuestions, ReadTextLine) {
  Engine e;
  std::fputs("  hello  \n\n", e.input);
  std::rewind(e.input);
  // Filled with "x" so that any column the read fails to blank out would show.
  std::string text(20, 'x');
  int length = -1, status = -1;
  e.w.read_text_line_(5, 0, 1, text, length, status);
  EXPECT_EQ(status, 0);
  // Leading blanks count and trailing ones do not: 2 + 5 = 7.
  EXPECT_EQ(length, 7);
  EXPECT_EQ(text, "  hello             ");
  e.w.read_text_line_(5, 0, 1, text, length, status);
  EXPECT_EQ(length, 0);
  // A marker: at the end of the input the status becomes 2 and the length must stay as it was.
  length = 9;
  e.w.read_text_line_(5, 0, 1, text, length, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(length, 9);
}

TEST(ProtocolMessages, RecordFileStatuses) {
  // The text behind these records is the face name in 10 columns, the two-letter code, then the
  // number in 6: "HELVETICA AB   123". Status 3 also fills an integer field with the status
  // itself.
  struct Case {
    int status;
    int message;
    const char* record;
    const char* line;
  } cases[] = {
      {18, 87, "?f087? typeface  @5a2@@@@@@.@a2@ character  @3a2@@ not found",
       "?f087? typeface  HELVETICA .AB   character     123 not found"},
      {3, 140, "!f140! typeface @5a2@@@@@@.@a2@ character @3a2@@ : @i4@",
       "!f140! typeface HELVETICA .AB   character    123 :    3"},
      {4, 121, "!f121! character @3a2@@ codeerror during write",
       "!f121! character    123 codeerror during write"},
      {17, 156, "!f156! no sufficient data buffer", "!f156! no sufficient data buffer"},
      {19, 118, "?f118? typeface @5a2@@@@@@.@a2@ character @5a2@@@@@@ not superseded",
       "?f118? typeface HELVETICA .AB   character    123     not superseded"},
  };
  for (const auto& c : cases) {
    Engine e;
    // Only the expected message has text, so choosing a wrong number would print a blank line.
    e.set_message(c.message, c.record);
    e.w.report_record_io_error_("HELVETICA", "AB", 123, 0, c.status);
    EXPECT_EQ(read_stream(e.screen), pad(c.line) + "\n") << c.status;
  }
  Engine e;
  // One text field over the whole record: the "@" run sets the width to 80, whatever the digit
  // says, so the complete line can be passed in as text.
  std::string catch_all = "@5";
  catch_all.resize(80, '@');
  e.set_line(163, catch_all);
  e.w.title = pad("job");
  e.w.report_record_io_error_("HELVETICA", "AB", 123, 0, 42);
  EXPECT_EQ(read_stream(e.screen),
            pad("!f999! HELVETICA AB   123 rwberr : unknown error") + "\n");
  EXPECT_EQ(e.file(), "  \n" + header_for("job", 1) +
                          " !f999! HELVETICA AB   123 rwberr : unknown error\n");
}

TEST(ProtocolMessages, CorvexStateGoesToUnitZero) {
  // Corvex's own state is never set up: the lines go to unit 0 with their header.
  ProtocolWriter w;
  // With no setup the unit numbers and the page number are 0 and there is no message text, so the
  // output is a header for page 0 with a blank title, then a blank line.
  std::FILE* unit0 = std::tmpfile();
  w.bind_unit(0, unit0);
  w.clock = fixed_clock;
  w.report_record_io_error_("FACE", "QK", 5, 0, 17);
  EXPECT_EQ(read_stream(unit0), header_for("", 0) + " \n");
  std::fclose(unit0);
}
