#pragma once

#include <QTabBar>

#include <cstdint>
#include <functional>
#include <optional>

class QMimeData;

// The mime type of a task dragged from the task tree: its identifier as decimal text.
inline constexpr char TaskMimeType[] = "application/x-vantrel-task";

// The dragged task's identifier, or nothing when the data carries no task.
std::optional<std::int32_t> DraggedTaskID(const QMimeData* data);
// Mime data that carries a task's identifier.
QMimeData* NewTaskMimeData(std::int32_t id);

// The tab pages of the main window. Tasks dragged from the tree can be
// dropped on a page; whether a page takes the drop is the owner's decision.
class TTaskTabBar : public QTabBar {
    Q_OBJECT
public:
    // Whether the page at that position takes a dropped task.
    using TDropTest = std::function<bool(int tabIndex)>;

    explicit TTaskTabBar(QWidget* parent = nullptr);

    void SetDropTest(TDropTest test) { m_dropTest = std::move(test); }

    // The group identifier that a page carries.
    std::int32_t TabGroupID(int index) const;
    // The position of the page of the group; -1 when no page shows it.
    int IndexOfGroup(std::int32_t group) const;

signals:
    // A task was dropped on the page.
    void TaskDropped(std::int32_t taskID, int tabIndex);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The page under the point that takes the drop; -1 when there is none.
    int dropTarget(const QDropEvent* event) const;

    TDropTest m_dropTest;
};
