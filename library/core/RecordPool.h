#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// AddressSanitizer catches the use of a freed object only in memory it hands
// out itself, so under it classes take their objects from the global heap
// and not from a record pool.
#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_POOLED_RECORDS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_POOLED_RECORDS 0
#endif
#endif
#ifndef VANTREL_POOLED_RECORDS
#define VANTREL_POOLED_RECORDS 1
#endif

// Hands out and takes back blocks of one size, carved from chunks of 2 MiB
// that the system is asked to back with huge pages. Many small records that
// are walked together then lie in a few pages, which stay cheap to reach
// after the program has idled and the processor has forgotten them. A chunk
// whose blocks are all free goes back to the system, but for one kept to be
// reused. Safe to use from several threads.
class TRecordPool {
public:
    static constexpr std::size_t ChunkBytes = std::size_t{2} << 20;

    // alignment is a power of two; a block of blockSize fits in a chunk.
    TRecordPool(std::size_t blockSize, std::size_t alignment);
    TRecordPool(const TRecordPool&) = delete;
    TRecordPool& operator=(const TRecordPool&) = delete;
    // Blocks still handed out end with it.
    ~TRecordPool();

    // Throws std::bad_alloc when the system has no memory for a new chunk.
    void* Allocate();
    // Takes back a block this pool handed out; nullptr is ignored.
    void Free(void* block) noexcept;

    // The chunks held from the system, the empty one kept for reuse included.
    std::size_t ChunkCount() const;

private:
    struct TChunk;
    struct TUnmapChunk {
        void operator()(TChunk* chunk) const noexcept;
    };
    using TChunkPtr = std::unique_ptr<TChunk, TUnmapChunk>;

    static TChunkPtr MapChunk();
    bool hasFreeBlock(const TChunk& chunk) const;
    TChunk& chunkWithFreeBlock();
    void release(TChunk& chunk) noexcept;

    const std::size_t m_blockSize;
    const std::size_t m_firstBlock; // offset of the first block in a chunk, past its header
    const std::size_t m_blocksPerChunk;
    mutable std::mutex m_mutex;
    std::vector<TChunkPtr> m_chunks;
    std::size_t m_current = 0; // index of the chunk allocations come from while it has room
};
