#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>

#include <nlohmann/json.hpp>

#include "base/base64.hpp"
#include "support/fake_menu.hpp"

#include "lib/save_pdf.hpp"
#include "support/gateway_fixture.hpp"
#include "support/notebook_files.hpp"

using namespace vesperline;
namespace fs = std::filesystem;
using test_support::file_bytes;

namespace {

class SavePdf : public test_support::GatewayTest {
 protected:
  Result<std::string> save(const std::string& path, const std::string& base64) {
    nlohmann::json args = {{"path", path}, {"base64", base64}};
    return call("save_pdf", args.dump());
  }
  // A notebook made at `path` (any name) and opened in `copy`.
  void open_notebook_at(const std::string& path, AppContext& copy) {
    const std::string made = path + ".vesperline";
    nlohmann::json create = {{"path", made},
                             {"state", R"({"workingTitle":"Moor"})"},
                             {"at", "2026-03-04T05:06:07.089Z"},
                             {"replace", false}};
    ASSERT_TRUE(handle_command("book_create", create.dump(), copy).value_or(fail("no command")));
    fs::rename(made, path);
    nlohmann::json open = {{"path", path}, {"at", "2026-03-04T05:06:07.089Z"}};
    auto opened = handle_command("book_open", open.dump(), copy).value_or(fail("no command"));
    ASSERT_TRUE(opened) << opened.error();
  }
};

TEST_F(SavePdf, WritesTheBytesUnderTheExactNameAndOpensIt) {
  for (const char* name : {"Record.pdf", "RECORD.PDF", "Mixed.Pdf", "Ünïcode — Record of Work.pdf"}) {
    const std::string path = dir.file(name);
    auto reply = save(path, "JVBERi0xLjcK");
    ASSERT_TRUE(reply) << name << ": " << reply.error();
    EXPECT_EQ(*reply, "null");
    EXPECT_EQ(file_bytes(path), "%PDF-1.7\n") << name;
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), path);
  }
  EXPECT_EQ(opened.size(), 4u);
}

TEST_F(SavePdf, RefusesOtherExtensionsAndCreatesNothing) {
  for (const char* name :
       {"Record.pdf.txt", "Record", "Record.pd", "Recordpdf", "Record.pdf ", "Record.p\u0064f\u0307"}) {
    auto reply = save(dir.file(name), "JVBERi0xLjcK");
    ASSERT_FALSE(reply) << name;
    EXPECT_EQ(reply.error(), "Only PDFs can be saved here.");
    EXPECT_FALSE(fs::exists(dir.file(name))) << name;
  }
  EXPECT_TRUE(opened.empty());
}

// A relative path would land in whatever folder the program was started from, and one starting
// with "-" would reach the opener as an option: only absolute paths are written.
TEST_F(SavePdf, RefusesPathsThatAreNotAbsoluteAndWritesNothing) {
  const fs::path started_in = fs::current_path();
  fs::current_path(dir.path());
  for (const char* path :
       {"relative.pdf", "-x.pdf", "./Record.pdf", "../Record.pdf", "~/Record.pdf", "file:///tmp/Record.pdf", ""}) {
    auto reply = save(path, "JVBERi0xLjcK");
    ASSERT_FALSE(reply) << path;
    EXPECT_EQ(reply.error(), std::string(path) + " isn't an absolute path");
  }
  fs::current_path(started_in);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_TRUE(opened.empty());
}

// Another copy of the program, with a notebook of its own open.
struct OtherCopy {
  test_support::FakeNotebookMenu menu;
  AppContext context;
  OtherCopy() { context.notebook_menu = menu.menu(); }
};

// A ".pdf" link leads the bytes only into a PDF: the link stays and its PDF is replaced, while a
// link to a notebook (open here, open in another copy, or closed) or to any other file is refused
// and the file behind it is left as it was. A link to nothing is replaced itself.
TEST_F(SavePdf, ThroughALinkOnlyAPdfIsWritten) {
  OtherCopy other;
  ASSERT_NO_FATAL_FAILURE(open_notebook_at(dir.file("Moor.vesperline"), context));
  ASSERT_NO_FATAL_FAILURE(open_notebook_at(dir.file("Fen.vesperline"), other.context));
  test_support::write_file(dir.file("Heath.vesperline"), "a closed notebook");
  test_support::write_file(dir.file("notes.txt"), "notes");
  fs::create_directory(dir.path() / "archive");
  test_support::write_file(dir.file("archive/Report.pdf"), "%PDF-1.7 the earlier record");

  const std::pair<const char*, const char*> refused[] = {
      {"open-here.pdf", "Moor.vesperline"}, {"open-elsewhere.pdf", "Fen.vesperline"},
      {"closed.pdf", "Heath.vesperline"},   {"notes.pdf", "notes.txt"},
      {"chain.pdf", "open-here.pdf"},       {"to-folder.pdf", "archive"},
  };
  for (const auto& [link, target] : refused) fs::create_symlink(target, dir.path() / link);
  fs::create_symlink("archive/Report.pdf", dir.path() / "latest.pdf");
  fs::create_symlink("missing.vesperline", dir.path() / "nowhere.pdf");
  std::map<std::string, std::string> before;
  for (const auto& [link, target] : refused) {
    if (fs::is_regular_file(dir.path() / target)) before[target] = file_bytes(dir.file(target));
  }

  for (const auto& [link, target] : refused) {
    auto reply = save(dir.file(link), "JVBERi0xLjcK");
    ASSERT_FALSE(reply) << link;
    EXPECT_EQ(reply.error(), "Only PDFs can be saved here.") << link;
    EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
  }
  for (const auto& [target, bytes] : before) EXPECT_EQ(file_bytes(dir.file(target)), bytes) << target;
  EXPECT_TRUE(opened.empty());

  ASSERT_TRUE(save(dir.file("latest.pdf"), "JVBERi0xLjcK"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "latest.pdf"));
  EXPECT_EQ(file_bytes(dir.file("archive/Report.pdf")), "%PDF-1.7\n");

  ASSERT_TRUE(save(dir.file("nowhere.pdf"), "JVBERi0xLjcK"));
  EXPECT_FALSE(fs::is_symlink(dir.path() / "nowhere.pdf"));
  EXPECT_EQ(file_bytes(dir.file("nowhere.pdf")), "%PDF-1.7\n");
  EXPECT_FALSE(fs::exists(dir.path() / "missing.vesperline"));
}

// A notebook may carry any name, ".pdf" too: while this copy or another has it open, no PDF is
// saved over it, named directly or through a link; once it is closed it is a file like any other.
TEST_F(SavePdf, ANotebookThatIsOpenIsNeverReplaced) {
  OtherCopy other;
  const std::string here = dir.file("Moor.pdf");
  const std::string elsewhere = dir.file("Fen.pdf");
  ASSERT_NO_FATAL_FAILURE(open_notebook_at(here, context));
  ASSERT_NO_FATAL_FAILURE(open_notebook_at(elsewhere, other.context));
  fs::create_symlink("Fen.pdf", dir.path() / "latest.pdf");
  const std::string here_bytes = file_bytes(here);
  const std::string elsewhere_bytes = file_bytes(elsewhere);

  for (const std::string& path : {here, elsewhere, dir.file("latest.pdf")}) {
    auto reply = save(path, "JVBERi0xLjcK");
    ASSERT_FALSE(reply) << path;
    EXPECT_EQ(reply.error(), OPEN_NOTEBOOK_IN_THE_WAY) << path;
  }
  EXPECT_EQ(file_bytes(here), here_bytes);
  EXPECT_EQ(file_bytes(elsewhere), elsewhere_bytes);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "latest.pdf"));
  EXPECT_TRUE(opened.empty());
  auto still_saves = call("book_save", nlohmann::json{{"path", here},
                                                      {"request",
                                                       {{"state", R"({"workingTitle":"Moor"})"},
                                                        {"changes", nlohmann::json::array()},
                                                        {"at", "2026-03-05T00:00:00.000Z"}}}}
                                           .dump());
  EXPECT_TRUE(still_saves) << still_saves.error();

  ASSERT_TRUE(handle_command("book_close", "{}", other.context).value_or(fail("no command")));
  ASSERT_TRUE(save(dir.file("latest.pdf"), "JVBERi0xLjcK"));
  EXPECT_EQ(file_bytes(elsewhere), "%PDF-1.7\n");
}

TEST(PdfExtension, MatchesFullLowerCasing) {
  EXPECT_TRUE(has_pdf_extension("\u0130.PDF"));
  EXPECT_TRUE(has_pdf_extension(".pdf"));
  EXPECT_FALSE(has_pdf_extension("a.\uFF30DF"));  // fullwidth P lower-cases to fullwidth p
  EXPECT_FALSE(has_pdf_extension("pdf"));
  EXPECT_FALSE(has_pdf_extension(""));
}

TEST_F(SavePdf, BadBase64LeavesAnExistingFileUntouched) {
  const std::string path = dir.file("old.pdf");
  test_support::write_file(path, "old content");
  const std::pair<const char*, const char*> cases[] = {
      {"JVBERi0xLjcK\n", "Invalid symbol 10, offset 12."},
      {"QQ", "Invalid padding"},
      {"Q", "Invalid input length: 1"},
      {"QR==", "Invalid last symbol 82, offset 1."},
  };
  for (const auto& [base64, error] : cases) {
    auto reply = save(path, base64);
    ASSERT_FALSE(reply) << base64;
    EXPECT_EQ(reply.error(), error);
  }
  EXPECT_EQ(file_bytes(path), "old content");
  auto missing = save(dir.file("new.pdf"), "QQ");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(fs::exists(dir.file("new.pdf")));
  EXPECT_TRUE(opened.empty());
}

TEST_F(SavePdf, EmptyPayloadWritesAnEmptyFileAndOpensIt) {
  const std::string path = dir.file("empty.pdf");
  test_support::write_file(path, "previous, longer content");
  ASSERT_TRUE(save(path, ""));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
  EXPECT_EQ(opened, std::vector<std::string>{path});
}

TEST_F(SavePdf, MissingFolderFailsWithTheSystemTextAndOpensNothing) {
  auto reply = save(dir.file("no/such/folder/r.pdf"), "JVBERi0xLjcK");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "No such file or directory (os error 2)");
  EXPECT_TRUE(opened.empty());
}

// With no viewer for PDFs (xdg-open exits 3), or no opener at all, the file is still written: the
// reply says it was not opened and gives the opener's text, not an error that the save failed.
TEST_F(SavePdf, AnOpenerThatFailsIsPartOfTheReplyAndTheFileStays) {
  const std::string path = dir.file("r.pdf");
  for (const std::string& failure : {"Launcher \"xdg-open\" \"" + path + "\" failed with exit status: 3",
                                     std::string("No such file or directory (os error 2)")}) {
    opener_failure = failure;
    std::filesystem::remove(path);
    auto reply = save(path, "JVBERi0xLjcK");
    ASSERT_TRUE(reply) << failure << ": " << reply.error();
    EXPECT_EQ(nlohmann::json::parse(*reply), (nlohmann::json{{"opened", false}, {"error", failure}}));
    EXPECT_EQ(file_bytes(path), "%PDF-1.7\n");
  }
  EXPECT_EQ(opened, (std::vector<std::string>{path, path}));
}

// A disk that fills up half-way (here: a file size limit) must not cost the PDF already there: the new
// one is written beside it and moved into place only once complete.
TEST_F(SavePdf, AFailedWriteLeavesTheExistingPdfWhole) {
  fs::create_directory(dir.path() / "out");
  const std::string path = dir.file("out/Record.pdf");
  test_support::write_file(path, "%PDF-1.7 the earlier record");
  ::chmod(path.c_str(), 0640);
  const std::string big = base64_encode(std::vector<std::uint8_t>(256 * 1024, 'x'));

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  auto reply = save(path, big);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous_handler);

  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "File too large (os error 27)");
  EXPECT_EQ(file_bytes(path), "%PDF-1.7 the earlier record");
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.path() / "out"), {}), std::vector<fs::path>{path})
      << "no temporary file is left behind";
  EXPECT_TRUE(opened.empty());

  // Written in full, it replaces the old one and keeps its permissions.
  ASSERT_TRUE(save(path, big));
  EXPECT_EQ(fs::file_size(path), 256u * 1024u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
