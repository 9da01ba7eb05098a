/*
 * Tests CSettings and CProgramSettings against the per-user QSettings store named "Brennik Data
 * AS"/"Veldra Publisher". It also tests cWinPosition, which saves and restores a window's
 * placement through the iPlacedWindow interface, here a fake window with a fixed screen. SetUp
 * empties the store, so every test starts with nothing saved.
 */
#include "support/cTestEnvironment.h"

#include "infra/CProgramSettings.h"
#include "infra/cWinPosition.h"

#include <QSettings>

namespace {

// The fake window stores its state and rectangle in plain fields. It reports a fixed 1920x1080
// screen, so the default sizes are predictable.
class cFakeWindow : public iPlacedWindow {
public:
    int windowState() const override { return state; }
    void setWindowState(int value) override { state = value; }
    QRect geometry() const override { return rect; }
    void setGeometry(const QRect& value) override { rect = value; }
    void resize(const QSize& size) override { rect.setSize(size); }
    QSize screenSize() const override { return {1920, 1080}; }

    int state = 0;
    QRect rect;
};

class SettingsTest : public cGlobalsFixture {
protected:
    void SetUp() override
    {
        cGlobalsFixture::SetUp();
        QSettings store(QSettings::UserScope, "Brennik Data AS", "Veldra Publisher");
        // Without clearing, a placement saved by an earlier test would make mRead succeed.
        store.clear();
        store.sync();
    }

    // Binds a placement to the fake window. The id selects the settings group, as in
    // WindowPosition4712.
    cWinPosition position(cFakeWindow& window, const QString& id = "4712")
    {
        cWinPosition made;
        made.pForm = &window;
        made.pWinID = id;
        return made;
    }
};

} // namespace

TEST_F(SettingsTest, MissingOrEmptyValuesGiveTheDefault)
{
    CSettings settings;
    EXPECT_EQ(settings.ReadSetting("RestoreDocHeight", "1800"), "1800");
    // A stored empty string reads back as the default, the same as a missing value.
    settings.WriteSetting("RestoreDocHeight", "");
    EXPECT_EQ(settings.ReadSetting("RestoreDocHeight", "1800"), "1800");
    settings.WriteSetting("RestoreDocHeight", "2400");
    EXPECT_EQ(settings.ReadSetting("RestoreDocHeight", "1800"), "2400");

    // Stored where the host's other tools look: Settings/RestoreDocHeight of
    // "Brennik Data AS/Veldra Publisher".
    QSettings store(QSettings::UserScope, "Brennik Data AS", "Veldra Publisher");
    EXPECT_EQ(store.value("Settings/RestoreDocHeight").toString(), "2400");
}

TEST_F(SettingsTest, SectionWithTrailingSeparatorIsUsedWithoutIt)
{
    CProgramSettings settings;
    settings.RootKey = CProgramSettings::eRoot::CurrentUser;
    settings.RegBase = "Brennik Data AS";
    settings.Program = "Veldra Publisher";
    // The trailing backslash is dropped and backslashes become "/" for the QSettings group, so
    // both spellings of the section address the same entry.
    settings.section = "Settings\\WindowPosition4712\\";
    EXPECT_EQ(settings.groupPath(), "Settings/WindowPosition4712");
    settings.WriteEntry("Left", "12");
    settings.section = "Settings\\WindowPosition4712";
    EXPECT_EQ(settings.ReadEntry("Left", "0"), "12");
}

TEST_F(SettingsTest, FirstStartPlacesTheWindowAtEightyFivePercent)
{
    cFakeWindow window;
    cWinPosition placement = position(window);
    // With nothing stored, mRead fails but fills in defaults: 85% of the 1920x1080 screen is
    // 1632x918, placed at 0,0, with a pane width of 100 and state 0.
    EXPECT_FALSE(placement.mRead());
    EXPECT_EQ(placement.Left, 0);
    EXPECT_EQ(placement.Top, 0);
    EXPECT_EQ(placement.Width, 1632);
    EXPECT_EQ(placement.Height, 918);
    EXPECT_EQ(placement.pLeftPaneWidth, 100);
    EXPECT_EQ(placement.pWindowState, 0);
    EXPECT_TRUE(placement.mApply(2));
    EXPECT_EQ(window.rect, QRect(0, 0, 1632, 918));
}

TEST_F(SettingsTest, MaximizedCloseKeepsTheNormalRectangleAndMinimizedWritesNothing)
{
    cFakeWindow window;
    window.rect = QRect(10, 20, 800, 600);
    cWinPosition placement = position(window);
    placement.pLeftPaneWidth = 250;
    ASSERT_TRUE(placement.mWrite());

    // A maximized close (state 2) stores the state and the pane width but keeps the earlier normal
    // rectangle 10,20,800,600.
    window.state = 2;
    window.rect = QRect(0, 0, 1920, 1080);
    placement.pLeftPaneWidth = 300;
    ASSERT_TRUE(placement.mWrite());

    // A minimized close (state 1) reports success but stores nothing, so the 5,5,5,5 rectangle and
    // the pane width of 5 are not read back.
    window.state = 1;
    window.rect = QRect(5, 5, 5, 5);
    placement.pLeftPaneWidth = 5;
    ASSERT_TRUE(placement.mWrite());

    cFakeWindow reopened;
    cWinPosition read = position(reopened);
    EXPECT_TRUE(read.mRead());
    EXPECT_EQ(read.pWindowState, 2);
    EXPECT_EQ(QRect(read.Left, read.Top, read.Width, read.Height), QRect(10, 20, 800, 600));
    EXPECT_EQ(read.pLeftPaneWidth, 300);

    cFakeWindow other;
    EXPECT_FALSE(position(other, "4713").mRead()) << "each edition and user has its own placement";
}

TEST_F(SettingsTest, NoWindowMeansNothingIsRead)
{
    // Without pForm, reading fails quietly, while applying fails and shows exactly one prompt.
    cWinPosition placement;
    placement.pWinID = "4712";
    EXPECT_FALSE(placement.mRead());
    EXPECT_FALSE(placement.mApply(2));
    EXPECT_EQ(prompt->shown.size(), 1u) << "applying without a window is reported";
}
