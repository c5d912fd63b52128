#pragma once

#include "data/Todo.h"

#include <QDate>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

// Holds the tasks a test builds, as the task list does in the program.
// IDs are handed out in build order from NextID.
struct TaskOwner {
    std::vector<std::unique_ptr<TTodo>> Tasks;
    std::int32_t NextID = 1;

    TTodo* find(std::int32_t id) const;
    TTodo* findByTitle(const QString& title) const;
};

// Describes one task and its subtree; build() creates the tasks in an owner,
// gives them IDs and SortIndexes, sets ParentID and links Children.
//   TaskBuilder().title("A").status(3).child(TaskBuilder().title("B")).build(owner);
class TaskBuilder {
public:
    // An explicit ID; later automatic IDs continue above it.
    TaskBuilder& id(std::int32_t value);
    TaskBuilder& title(const QString& value);
    TaskBuilder& notes(const QString& value);
    // The status as loaded from the table: StatusID only, without SetStatus.
    TaskBuilder& status(std::int32_t value);
    TaskBuilder& percent(std::uint8_t value);
    TaskBuilder& category(std::int32_t value);
    TaskBuilder& priority(std::int32_t value);
    TaskBuilder& due(TDateTime value);
    TaskBuilder& due(const QDate& date, const QTime& time = QTime(0, 0));
    TaskBuilder& created(TDateTime value);
    TaskBuilder& flags(std::int32_t value);
    TaskBuilder& asTemplate();
    // Any other field.
    TaskBuilder& with(std::function<void(TTodo&)> change);
    TaskBuilder& child(TaskBuilder builder);

    // Builds this task (under parent when given) and its subtree; returns this task.
    TTodo* build(TaskOwner& owner, TTodo* parent = nullptr) const;

private:
    std::int32_t m_id = 0;
    std::vector<std::function<void(TTodo&)>> m_changes;
    std::vector<TaskBuilder> m_children;
};
