/*
 * Carries a task's identifier as decimal text in mime data, and lets the tab bar accept a dragged
 * task only over a tab that the owner's test approves, then reports the task and the tab through
 * TaskDropped.
 */
#include "mainwindow/TaskTabBar.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

std::optional<std::int32_t> DraggedTaskID(const QMimeData* data)
{
    if (!data || !data->hasFormat(QLatin1String(TaskMimeType)))
        return std::nullopt;
    bool ok = false;
    // Text that toInt cannot read as a whole number yields nothing: "42" gives 42, "4x" gives
    // nothing.
    const int id = QString::fromLatin1(data->data(QLatin1String(TaskMimeType))).toInt(&ok);
    return ok ? std::optional<std::int32_t>(id) : std::nullopt;
}

QMimeData* NewTaskMimeData(std::int32_t id)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(TaskMimeType), QByteArray::number(id));
    return data;
}

TTaskTabBar::TTaskTabBar(QWidget* parent) : QTabBar(parent)
{
    setAcceptDrops(true);
}

std::int32_t TTaskTabBar::TabGroupID(int index) const
{
    return tabData(index).toInt();
}

int TTaskTabBar::IndexOfGroup(std::int32_t group) const
{
    for (int index = 0; index < count(); ++index)
        if (TabGroupID(index) == group)
            return index;
    return -1;
}

int TTaskTabBar::dropTarget(const QDropEvent* event) const
{
    if (!DraggedTaskID(event->mimeData()))
        return -1;
    const int index = tabAt(event->position().toPoint());
    // With no drop test set, no tab takes a drop.
    return index >= 0 && m_dropTest && m_dropTest(index) ? index : -1;
}

void TTaskTabBar::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering over the empty strip beside the tabs still lets the drag
    // move on to a page; each move decides whether a drop is possible.
    if (DraggedTaskID(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TTaskTabBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropTarget(event) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TTaskTabBar::dropEvent(QDropEvent* event)
{
    const int index = dropTarget(event);
    if (index < 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // dropTarget has already checked that the identifier reads as a number, so the optional is not
    // empty here.
    emit TaskDropped(*DraggedTaskID(event->mimeData()), index);
}
