/*
 * Holds a lookup table's items in display order, each allocated on its own, so a reference to an
 * item stays valid while entries are added, exchanged or removed around it. Positions are checked
 * by CheckPosition, which throws for values outside the list. Removal goes through
 * RequireRemovable, which refuses the entry at position 0. The non-const accessors reuse the const
 * lookups.
 */
#include "data/AuxList.h"

#include <stdexcept>
#include <string>
#include <utility>

TAux* TAuxList::FindByID(std::int32_t id)
{
    return const_cast<TAux*>(std::as_const(*this).FindByID(id));
}

const TAux* TAuxList::FindByID(std::int32_t id) const
{
    // A negative identifier, such as the -1 given to "All", matches nothing.
    if (id < 0)
        return nullptr;
    for (const std::unique_ptr<TAux>& item : FList)
        if (item->ID == id)
            return item.get();
    return nullptr;
}

TAux& TAuxList::Items(int position)
{
    return const_cast<TAux&>(std::as_const(*this).Items(position));
}

const TAux& TAuxList::Items(int position) const
{
    CheckPosition(position);
    return *FList[static_cast<std::size_t>(position)];
}

int TAuxList::IndexOf(const TAux& item) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == &item)
            return static_cast<int>(i);
    return -1;
}

TAux& TAuxList::Add()
{
    return *FList.emplace_back(std::make_unique<TAux>());
}

void TAuxList::RequireRemovable(const TAux& item) const
{
    if (IndexOf(item) == 0)
        throw std::runtime_error("Not allowed to delete \"unknown\"");
}

void TAuxList::Remove(const TAux& item)
{
    const int position = IndexOf(item);
    if (position < 0)
        return;
    // Of the items in the list, only the one at position 0 is refused.
    RequireRemovable(item);
    FList.erase(FList.begin() + position);
}

void TAuxList::Exchange(int i, int j)
{
    CheckPosition(i);
    CheckPosition(j);
    std::swap(FList[static_cast<std::size_t>(i)], FList[static_cast<std::size_t>(j)]);
}

void TAuxList::CheckPosition(int position) const
{
    if (position < 0 || position >= Count())
        throw std::out_of_range("lookup list position " + std::to_string(position) + " is outside the list of " +
                                std::to_string(Count()) + " items");
}
