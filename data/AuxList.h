#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One item of a lookup table.
struct TAux {
    // Given by the database when the row is inserted; 0 until then.
    std::int32_t ID = 0;
    // The item's place in its list; the table is loaded in ascending order.
    std::int32_t SortIndex = 0;
    QString Name;
    // Index of the item's picture in the tree image list.
    std::uint16_t ImageIndex = 0;
};

// The owning list of the items of one lookup table, in display order.
// Position 0 holds "-- unknown --", which never leaves the list.
class TAuxList {
public:
    TAuxList() = default;
    TAuxList(const TAuxList&) = delete;
    TAuxList& operator=(const TAuxList&) = delete;

    // The first item with that identifier; a negative one matches nothing.
    TAux* FindByID(std::int32_t id);
    const TAux* FindByID(std::int32_t id) const;
    // Throws std::out_of_range for a position outside the list.
    TAux& Items(int position);
    const TAux& Items(int position) const;
    int Count() const { return static_cast<int>(FList.size()); }
    // Position of the item, -1 when it is not in the list.
    int IndexOf(const TAux& item) const;

    // Appends an empty item and returns it.
    TAux& Add();
    // Throws when the item is "-- unknown --" at position 0; see Remove.
    void RequireRemovable(const TAux& item) const;
    // Frees the item. An item outside the list is ignored; the one at
    // position 0 is refused with an exception and stays.
    void Remove(const TAux& item);
    // Swaps the items at two positions (std::out_of_range outside the list).
    void Exchange(int i, int j);

    void swap(TAuxList& other) noexcept { FList.swap(other.FList); }

private:
    void CheckPosition(int position) const;

    std::vector<std::unique_ptr<TAux>> FList;
};
