// Byte files: block reads at an offset, and deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/host.h"
#include "support/host_test.h"
#include "support/temp_tree.h"

namespace {

// Checks block reads and deletion on real files, with C mapped to a temporary tree and E to /dev;
// entries are made by host name and reached by upper-case DOS paths.
class ByteFilesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    std::string bad;
    ASSERT_TRUE(host::ConfigureDrives("C=" + tree_.Root() + ";E=/dev", true, tree_.Root(), &bad));
  }
  TempTree tree_;
};

TEST_F(ByteFilesTest, ReadsABlockAtAnOffset) {
  std::string record(300, '\0');
  // The literal is split because \x would take the C as another hex digit. 0x0B is 11, the length
  // of the path after it, so bytes 164 to 175 are filled.
  record.replace(164, 12, "\x0B" "C:\\Bbs\\Util");
  tree_.Write("System1.Bbs", record);
  std::string bytes;
  EXPECT_EQ(host::ReadFileBlock("C:\\SYSTEM1.BBS", 164, 40, &bytes), 40);
  EXPECT_EQ(bytes.substr(0, 12), "\x0B" "C:\\Bbs\\Util");
  EXPECT_EQ(bytes.substr(12), std::string(28, '\0'));
  // A short file gives what is there.
  EXPECT_EQ(host::ReadFileBlock("C:\\SYSTEM1.BBS", 280, 40, &bytes), 20);
  EXPECT_EQ(bytes.size(), 20u);
  // An offset past the end of an existing file counts 0 bytes; a missing file gives -1.
  EXPECT_EQ(host::ReadFileBlock("C:\\SYSTEM1.BBS", 1000, 40, &bytes), 0);
  EXPECT_EQ(host::ReadFileBlock("C:\\SYSTEM2.BBS", 0, 40, &bytes), -1);
  EXPECT_EQ(host::ReadFileBlock("E:\\ZERO", 0, 40, &bytes), -1);  // devices never read
}

TEST_F(ByteFilesTest, DeletesFilesButNotDirectories) {
  tree_.Write("Old.Lst", "x");
  tree_.MakeDir("Area");
  ASSERT_EQ(symlink("Old.Lst", tree_.Path("LINK").c_str()), 0);
  // This must come before OLD.LST is deleted, since a link whose target is gone is refused.
  EXPECT_TRUE(host::DeleteFile("C:\\LINK"));  // the link goes, not its target
  EXPECT_TRUE(tree_.Exists("Old.Lst"));
  EXPECT_TRUE(host::DeleteFile("C:\\OLD.LST"));
  EXPECT_FALSE(tree_.Exists("Old.Lst"));
  EXPECT_FALSE(host::DeleteFile("C:\\OLD.LST"));
  EXPECT_FALSE(host::DeleteFile("C:\\AREA"));
  EXPECT_TRUE(tree_.Exists("Area"));
}

// A link is judged by its target: one to a regular file can go, one to a device or to nothing
// stays.
TEST_F(ByteFilesTest, OnlyFilesAreDeletedNeverDevicesOrFifos) {
  ASSERT_EQ(mkfifo(tree_.Path("PIPE.LST").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", tree_.Path("NULL.LST").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", tree_.Path("DANGLE.LST").c_str()), 0);
  EXPECT_FALSE(host::DeleteFile("C:\\PIPE.LST"));
  EXPECT_FALSE(host::DeleteFile("C:\\NULL.LST"));
  EXPECT_FALSE(host::DeleteFile("C:\\DANGLE.LST"));
  EXPECT_TRUE(tree_.Exists("PIPE.LST"));
  EXPECT_TRUE(tree_.Exists("NULL.LST"));
  EXPECT_TRUE(tree_.Exists("DANGLE.LST"));
}

TEST_F(ByteFilesTest, AReadOnlyFileIsNotDeleted) {
  tree_.Write("Keep.Zip", "x");
  // POSIX unlink asks for write permission on the directory, not the file, so the refusal has to
  // come from DeleteFile itself.
  ASSERT_EQ(chmod(tree_.Path("Keep.Zip").c_str(), 0444), 0);
  EXPECT_FALSE(host::DeleteFile("C:\\KEEP.ZIP"));
  EXPECT_TRUE(tree_.Exists("Keep.Zip"));
}

}  // namespace
