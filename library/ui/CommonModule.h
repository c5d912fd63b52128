#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QVector>

// Indexes of the command images, the same in the three 24 x 24 toolbar lists
// and the three 16 x 16 menu lists. Images 8 to 10 belong to no command yet.
namespace CommandImage {
inline constexpr int AddTask = 0, DeleteTask = 1, Print = 2, Options = 3, EditFilter = 4, Sort = 5,
                     HelpContents = 6, Exit = 7, Save = 8, Refresh = 9, Calendar = 10, Find = 11, FindAgain = 12,
                     Resource = 13, Archive = 14, EditTask = 15, About = 16, UndoDelete = 17, WebLink = 18,
                     FilterOn = 19, FilterOff = 20, Priority = 21, Status = 22, Category = 23, AllTasks = 24,
                     Type = 25;
inline constexpr int Count = 26;
} // namespace CommandImage

// Indexes of the tree images with a fixed meaning. Lookup items store tree
// image indexes, so these never move; the indexes in between are pictures a
// user may give to lookup items, and link icons are appended from Count on.
namespace TreeImage {
inline constexpr int Dash = 0, PriorityLow = 1, PriorityMedium = 2, PriorityHigh = 3, PriorityUrgent = 4,
                     RedFlag = 5, ReminderBeep = 10, ReminderSound = 11, ReminderSpeech = 12, FontButton = 13,
                     ColorButton = 14, StatusCreated = 26, StatusPutOnHold = 27, StatusWaiting = 28,
                     StatusOpen = 29, StatusOK = 30, TypeCall = 35, TypeMail = 36, TypeMeet = 37, TypeTrash = 38,
                     TypeFind = 39, TypeArrange = 40, TypeFix = 41, TypeBuy = 42, TypeInvest = 43, TypeTalkTo = 44,
                     TypeWrite = 45, TypeCheck = 46, TypeFixBug = 47, TypeIdea = 48, StatusCancelled = 49,
                     Recurring = 54, BlueFlag = 55, GreenFlag = 56, LinkWithoutExtension = 57;
inline constexpr int Count = 58;
} // namespace TreeImage

// Images of one size, addressed by index.
class TImageList {
public:
    explicit TImageList(int size) : m_size(size, size) {}

    QSize ImageSize() const { return m_size; }
    int Count() const { return static_cast<int>(m_icons.size()); }

    // Appends an image and returns its index.
    int AddIcon(const QIcon& icon);
    // Puts icon in place of the image at index; an index outside the list is ignored.
    void ReplaceIcon(int index, const QIcon& icon);
    // A null icon or pixmap for an index outside the list, so a stored index
    // that no longer exists shows nothing rather than failing.
    QIcon Icon(int index) const;
    QPixmap Pixmap(int index) const;

private:
    QSize m_size;
    QVector<QIcon> m_icons;
};

// The image lists that every window shares; the program makes one before its
// first window, after the application object. Command images come from the
// desktop's icon theme where a standard name fits and from the program's own
// art otherwise, so every index shows its picture without a theme too.
class TCommonModule {
public:
    TCommonModule();
    ~TCommonModule();
    TCommonModule(const TCommonModule&) = delete;
    TCommonModule& operator=(const TCommonModule&) = delete;

    // The module alive at the moment, or null.
    static TCommonModule* Instance();

    TImageList LargeImages{24};
    TImageList VTreeImages{16};
    TImageList DisabledLargeImages{24};
    TImageList HotLargeImages{24};
    TImageList SmallImages{16};
    // Kept in step with the menu images although no window shows them.
    TImageList DisabledSmallImages{16};
    TImageList HotSmallImages{16};
};
