// A paste whose source holds no text - what the clipboard gives when no
// program holds it - changes nothing in a multi-line field, by every road
// and before or after typing: the program goes on and the typing is stored.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include <functional>

namespace {

enum class TPasteRoad { ControlV, ShiftInsert, ContextMenu, MiddleButton };

class EmptyPasteOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // Neither the clipboard nor the selection has an owner: what this
    // program took, typing or selecting, it gives up.
    static void LeaveClipboardWithoutOwner()
    {
        QClipboard* const clipboard = QGuiApplication::clipboard();
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            clipboard->clear(mode);
            ASSERT_TRUE(clipboard->mimeData(mode)->formats().isEmpty()) << "the clipboard still has an owner";
        }
    }

    // Pastes at the field's cursor as the user does.
    static void Paste(QPlainTextEdit& field, TPasteRoad road)
    {
        const QPoint atCursor = field.cursorRect().center();
        switch (road) {
        case TPasteRoad::ControlV: QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier); break;
        case TPasteRoad::ShiftInsert: QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier); break;
        case TPasteRoad::MiddleButton: QTest::mouseClick(field.viewport(), Qt::MiddleButton, {}, atCursor); break;
        case TPasteRoad::ContextMenu: {
            QTest::mouseClick(field.viewport(), Qt::RightButton, {}, atCursor);
            QContextMenuEvent request(QContextMenuEvent::Mouse, atCursor, field.viewport()->mapToGlobal(atCursor));
            QApplication::sendEvent(field.viewport(), &request);
            const QPointer<QMenu> menu = OpenPopup();
            ASSERT_NE(menu, nullptr);
            QAction* const paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
            ASSERT_NE(paste, nullptr);
            ClickMenuItem(*menu, paste);
            // An item that offers nothing leaves the menu open.
            if (menu && menu->isVisible())
                QTest::keyClick(menu, Qt::Key_Escape);
            WaitUntil([&] { return !menu; });
            break;
        }
        }
    }

    // The notes of the task in the notes pane: typed, then stored by a click on another row.
    void InNotesPane(const QString& title, const std::function<void(QPlainTextEdit&)>& use)
    {
        ClickRow(title);
        QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(Notes().hasFocus());
        use(Notes());
        ClickRow(QStringLiteral("Buy milk"));
    }

    // The notes of the task in its task editor: typed, then stored with OK.
    void InTaskEditor(const QString& title, const std::function<void(QPlainTextEdit&)>& use)
    {
        ClickRow(title);
        QTimer::singleShot(0, Form.get(), [&] {
            QDialog* dialog = nullptr;
            WaitUntil([&] {
                dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return dialog && dialog->isActiveWindow();
            });
            if (!dialog) {
                ADD_FAILURE() << "the task editor did not open";
                return;
            }
            auto* const notes = dialog->findChild<QPlainTextEdit*>(QStringLiteral("meNotes"));
            QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_TRUE(notes->hasFocus());
            use(*notes);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
        });
        Action("acEditTodo")->trigger();
    }
};

} // namespace

TEST_F(EmptyPasteOnDisplayTest, APasteWithoutTextChangesNothingAndTheTypingIsStored)
{
    using TUse = std::function<void(QPlainTextEdit&)>;
    const struct {
        const char* name;
        std::function<void(const QString&, const TUse&)> field;
    } fields[] = {
        {"notes pane", [this](const QString& title, const TUse& use) { InNotesPane(title, use); }},
        {"task editor's notes", [this](const QString& title, const TUse& use) { InTaskEditor(title, use); }},
    };
    const struct {
        const char* name;
        TPasteRoad road;
    } roads[] = {
        {"Ctrl+V", TPasteRoad::ControlV},
        {"Shift+Insert", TPasteRoad::ShiftInsert},
        {"context menu's Paste", TPasteRoad::ContextMenu},
        {"middle button", TPasteRoad::MiddleButton},
    };
    const QString title = QStringLiteral("Call plumber");
    const QString typed = QStringLiteral("Fix the tap");
    for (const auto& field : fields) {
        for (const auto& road : roads) {
            for (const bool pasteFirst : {true, false}) {
                SCOPED_TRACE(std::string(field.name) + ", " + road.name + (pasteFirst ? ", then typed" : ", after typing"));
                StartShown();
                const std::int32_t id = Task(title)->ID;
                field.field(title, [&](QPlainTextEdit& notes) {
                    LeaveClipboardWithoutOwner();
                    if (!pasteFirst)
                        QTest::keyClicks(&notes, typed);
                    Paste(notes, road.road);
                    if (pasteFirst)
                        QTest::keyClicks(&notes, typed);
                    EXPECT_EQ(notes.toPlainText(), typed);
                });
                EXPECT_EQ(Stored(id)->Notes, typed);
                Form.reset();
            }
        }
    }
}
