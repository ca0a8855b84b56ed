#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/parlour_store.h"

namespace zelbo::cli {
namespace {

namespace fs = std::filesystem;

class ParlourStore : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelbo-parlours-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = m_dir + "/config/zelbo/parlours.conf";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string read(const std::string& path) const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string m_dir;
    std::string m_path;
};

// Each start of the program keeps what another saved meanwhile: the file is
// read again, changed and written as a whole, its folder made when missing.
TEST_F(ParlourStore, SavesKeepWhatOthersSaved) {
    Zentei one;
    one.kasidama = 1;
    one.kankin = 1;
    ASSERT_EQ(updateParlours(m_path, [&](ParlourFile& f) { f.put(parlourOf("A", one)); }), "");
    ASSERT_EQ(updateParlours(m_path, [&](ParlourFile& f) { f.last = parlourOf({}, Zentei{}); }),
              "");
    ASSERT_EQ(updateParlours(m_path, [&](ParlourFile& f) { f.put(parlourOf("B", Zentei{})); }), "");
    struct stat st {};
    ASSERT_EQ(::stat((m_dir + "/config/zelbo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const ParlourLoad load = loadParlours(m_path);
    EXPECT_EQ(load.error, "");
    EXPECT_TRUE(load.file.problems.empty());
    EXPECT_TRUE(load.file.last.has_value());
    ASSERT_EQ(load.file.parlours.size(), 2u);
    const ParlourPick pick = pickParlour(m_path, "A");
    EXPECT_TRUE(pick.errors.empty());
    EXPECT_EQ(Zentei_Check(pick.texts).zentei, one);
    EXPECT_FALSE(fs::exists(m_path + ".bak"));
}

// A hand-edited file that cannot be read whole is kept beside it before it
// is written again; the parlours it could read survive.
TEST_F(ParlourStore, ADamagedFileIsKeptBesideTheNewOne) {
    fs::create_directories(fs::path(m_path).parent_path());
    const std::string damaged = "[店 A]\nkaitensu = 22\nnonsense\n";
    std::ofstream(m_path) << damaged;
    ASSERT_EQ(updateParlours(m_path, [&](ParlourFile& f) { f.put(parlourOf("B", Zentei{})); }), "");
    EXPECT_EQ(read(m_path + ".bak"), damaged);
    const ParlourLoad load = loadParlours(m_path);
    ASSERT_EQ(load.file.parlours.size(), 2u);
    EXPECT_EQ(load.file.parlours[0].texts[kRowKaitensu], "22");
}

TEST_F(ParlourStore, PickingTellsWhatIsWrongWithFileAndLine) {
    EXPECT_EQ(pickParlour(m_path, "A").errors.size(), 1u);  // no file: no such parlour
    fs::create_directories(fs::path(m_path).parent_path());
    std::ofstream(m_path) << "[店 A]\nkaitensu = 22\ncolour = red\n[店 B]\nsyoritu = 200\n";
    const ParlourPick a = pickParlour(m_path, "A");
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].rfind(m_path + ":3: ", 0), 0u) << a.errors[0];
    const ParlourPick b = pickParlour(m_path, "B");
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_EQ(b.errors[0].rfind(m_path + ":5: syoritu = 200: ", 0), 0u) << b.errors[0];
    const ParlourPick c = pickParlour(m_path, "C\x1b");
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_NE(c.errors[0].find("C\\x1b"), std::string::npos) << c.errors[0];
    EXPECT_NE(c.errors[0].find("A、B"), std::string::npos) << c.errors[0];
}

TEST(ParlourFilePath, FollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(parlourFilePath(), "/x/conf/zelbo/parlours.conf");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(parlourFilePath(), "/home/u/.config/zelbo/parlours.conf");
    if (oldHome) {
        ::setenv("HOME", savedHome.c_str(), 1);
    }
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace zelbo::cli
