/*
 * Tests TRecordPool, which hands out blocks of the size and alignment given at construction,
 * grouped in chunks that it maps and gives back. Each block is stamped with a pattern derived from
 * an id and later verified, so a block handed out twice, or overwritten by the pool's own
 * bookkeeping, shows up as a broken stamp. ChunkCount is the only view into the pool. It shows a
 * freed block reused before a new chunk is mapped, fully free chunks returned with one kept, and
 * the same behaviour under random churn and under four threads at once.
 */
#include "library/core/RecordPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct TBlockShape {
    std::size_t Size;
    std::size_t Alignment;
};

// Smaller than the free list's link, a task record's shape, and alignments
// beyond what the blocks' size implies.
const TBlockShape Shapes[] = {
    {1, 1}, {24, 8}, {264, 8}, {100, 64}, {5000, 4096},
};

// Fills a block with bytes that tell which block it is.
void Stamp(void* block, std::size_t size, std::uint32_t id)
{
    // Byte i gets id * 31 + i modulo 256: for id 2, the bytes run 62, 63, 64 and so on.
    auto* const bytes = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(id * 31 + i);
}

bool HasStamp(const void* block, std::size_t size, std::uint32_t id)
{
    const auto* const bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(id * 31 + i))
            return false;
    return true;
}

// Allocates until the pool holds the given number of chunks.
std::vector<void*> FillChunks(TRecordPool& pool, std::size_t chunks)
{
    std::vector<void*> blocks;
    // Stops on the allocation that maps the last wanted chunk, so that chunk holds exactly one
    // block. The empty check forces at least one allocation even when the pool already has enough
    // chunks.
    while (pool.ChunkCount() < chunks || blocks.empty())
        blocks.push_back(pool.Allocate());
    return blocks;
}

TEST(TRecordPool, HandsOutDistinctAlignedBlocksThatDoNotOverlap)
{
    for (const TBlockShape& shape : Shapes) {
        SCOPED_TRACE(testing::Message() << shape.Size << " bytes aligned to " << shape.Alignment);
        TRecordPool pool(shape.Size, shape.Alignment);
        std::vector<void*> blocks = FillChunks(pool, 2);
        for (void* block : blocks)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % shape.Alignment, 0u);
        std::sort(blocks.begin(), blocks.end());
        // After sorting, each block starting at least Size past the previous one means no two
        // blocks overlap.
        for (std::size_t i = 1; i < blocks.size(); ++i)
            ASSERT_GE(static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]),
                      static_cast<std::ptrdiff_t>(shape.Size));
        for (void* block : blocks)
            pool.Free(block);
    }
}

TEST(TRecordPool, ReusesAFreedBlock)
{
    TRecordPool pool(24, 8);
    void* const first = pool.Allocate();
    void* const second = pool.Allocate();
    pool.Free(first);
    // The block just freed is handed out next.
    EXPECT_EQ(pool.Allocate(), first);
    pool.Free(second);
    EXPECT_EQ(pool.Allocate(), second);
    EXPECT_EQ(pool.ChunkCount(), 1u);
}

TEST(TRecordPool, GivesBackAChunkWhoseBlocksAreAllFree)
{
    TRecordPool pool(264, 8);
    // Chunks one and two are full, and the third holds one block.
    const std::vector<void*> blocks = FillChunks(pool, 3);
    // Every other block first, so that the chunks empty only at the end.
    for (const std::size_t first : {1, 0})
        for (std::size_t i = first; i < blocks.size(); i += 2)
            pool.Free(blocks[i]);
    // One empty chunk is kept for reuse.
    EXPECT_EQ(pool.ChunkCount(), 1u);

    // It serves again before a new one is mapped: three chunks held more than
    // two chunks' blocks.
    std::vector<void*> again(blocks.size() / 3);
    for (void*& block : again)
        block = pool.Allocate();
    EXPECT_EQ(pool.ChunkCount(), 1u);
    for (void* block : again)
        pool.Free(block);
    // Freeing null is accepted and changes nothing.
    pool.Free(nullptr);
    EXPECT_EQ(pool.ChunkCount(), 1u);
}

TEST(TRecordPool, KeepsEveryLiveBlockIntactThroughMixedFrees)
{
    constexpr std::size_t Size = 264;
    TRecordPool pool(Size, 8);
    std::mt19937 random(20261214);
    struct TLive {
        void* Block;
        std::uint32_t Id;
    };
    std::vector<TLive> live;
    std::uint32_t nextId = 0;
    const auto allocate = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            live.push_back({pool.Allocate(), nextId});
            Stamp(live.back().Block, Size, nextId++);
        }
    };
    const auto freeRandom = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // Swapping a random live block to the back and popping it removes a random block in
            // constant time.
            std::swap(live[random() % live.size()], live.back());
            pool.Free(live.back().Block);
            live.pop_back();
        }
    };
    // Rounds that grow across chunks and shrink again, so that blocks are
    // reused, chunks emptied and given back, and new ones mapped.
    const std::pair<std::size_t, std::size_t> rounds[] = {{30000, 10000}, {5000, 24000}, {20000, 1000}, {0, 19999}};
    for (const auto& [grow, shrink] : rounds) {
        allocate(grow);
        freeRandom(shrink);
        for (const TLive& block : live)
            ASSERT_TRUE(HasStamp(block.Block, Size, block.Id)) << "block " << block.Id;
    }
    EXPECT_EQ(live.size(), 1u);
    // Allows the one chunk still in use plus one kept empty.
    EXPECT_LE(pool.ChunkCount(), 2u);
}

TEST(TRecordPool, ServesThreadsAtOnce)
{
    constexpr std::size_t Size = 40;
    TRecordPool pool(Size, 8);
    // Each thread writes only its own element, and the main thread reads them after join.
    std::array<bool, 4> intact{true, true, true, true};
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < intact.size(); ++t)
        threads.emplace_back([&pool, &intact, t] {
            std::vector<void*> blocks;
            for (int round = 0; round < 3; ++round) {
                for (std::uint32_t i = 0; i < 20000; ++i) {
                    blocks.push_back(pool.Allocate());
                    // Shifting the thread number left by 20 bits keeps ids apart between threads,
                    // since i stays below 20000.
                    Stamp(blocks.back(), Size, t << 20 | i);
                }
                for (std::uint32_t i = 0; i < blocks.size(); ++i)
                    if (!HasStamp(blocks[i], Size, t << 20 | i))
                        intact[t] = false;
                for (void* block : blocks)
                    pool.Free(block);
                blocks.clear();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < intact.size(); ++t)
        EXPECT_TRUE(intact[t]) << "thread " << t;
    // Every block is freed, leaving only the one empty chunk that the pool keeps.
    EXPECT_EQ(pool.ChunkCount(), 1u);
}

} // namespace
