#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The five lookup fields of a task. Where a number stands for a kind (the
// task views) it is this enum's value.
enum class TLookupKind : int { Category = 0, Resource = 1, Type = 2, Priority = 3, Status = 4 };
inline constexpr int LookupKindCount = 5;

// Identifier 1 is the "-- unknown --" item of every lookup table: the value a
// task gets when nothing else is chosen or its item is deleted.
inline constexpr std::int32_t UnknownLookupID = 1;
inline constexpr char UnknownLookupName[] = "-- unknown --";
// Characters a lookup name column holds.
inline constexpr int LookupNameLength = 64;

// The fixed description of one lookup table. Every table and column name of
// the lookup tables is built from these texts and nothing else.
struct TLookupTableDef {
    TLookupKind Kind;
    // The singular word for one item, used in captions and messages.
    const char* ItemName;
    const char* TableName;
    // The first three characters of ItemName: the infix of every column name
    // and the code by which the task tables name the kind.
    const char* Prefix;
    // Whether the older version's file of this table stores an image per row.
    bool HasImages;
    // Items with an identifier up to this value are never deleted: the rest
    // of the program gives them a fixed meaning.
    std::int32_t ProtectedMaxID;
};

inline constexpr std::array<TLookupTableDef, LookupKindCount> LookupTables = {{
    {TLookupKind::Category, "Category", "Categories", "Cat", true, 1},
    {TLookupKind::Resource, "Resource", "Resources", "Res", false, 1},
    {TLookupKind::Type, "Type", "Types", "Typ", true, 1},
    {TLookupKind::Priority, "Priority", "Priorities", "Pri", false, 5},
    {TLookupKind::Status, "Status", "Status", "Sta", false, 7},
}};

const TLookupTableDef& LookupTableDef(TLookupKind kind);
// The kind whose prefix is code, compared without regard to case ("cat" is
// the categories); none for any other text.
std::optional<TLookupKind> LookupKindFromPrefix(const QString& code);
