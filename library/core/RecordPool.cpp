#include "library/core/RecordPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>

namespace {

constexpr std::size_t RoundUp(std::size_t value, std::size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// A free block holds the link to the next free block of its chunk.
struct TFreeBlock {
    TFreeBlock* Next;
};

constexpr std::size_t BlockAlignment(std::size_t alignment)
{
    return std::max(alignment, alignof(TFreeBlock));
}

} // namespace

// The header at the start of each chunk. Each chunk keeps its own free
// blocks, so a chunk that empties can go without a search through the others.
struct TRecordPool::TChunk {
    TFreeBlock* FreeBlocks = nullptr;
    std::size_t Carved = 0; // blocks handed out at least once, from the chunk's start
    std::size_t Live = 0;
};

void TRecordPool::TUnmapChunk::operator()(TChunk* chunk) const noexcept
{
    munmap(chunk, ChunkBytes);
}

TRecordPool::TRecordPool(std::size_t blockSize, std::size_t alignment)
    : m_blockSize(RoundUp(std::max(blockSize, sizeof(TFreeBlock)), BlockAlignment(alignment)))
    , m_firstBlock(RoundUp(sizeof(TChunk), BlockAlignment(alignment)))
    , m_blocksPerChunk(m_firstBlock < ChunkBytes ? (ChunkBytes - m_firstBlock) / m_blockSize : 0)
{
    assert(alignment != 0 && (alignment & (alignment - 1)) == 0);
    assert(m_blocksPerChunk > 0);
}

TRecordPool::~TRecordPool() = default;

TRecordPool::TChunkPtr TRecordPool::MapChunk()
{
    // The system aligns a mapping to its 4-KiB pages only: twice the size is
    // mapped and all but the aligned middle given back.
    void* const mapped = mmap(nullptr, 2 * ChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* const start = static_cast<std::byte*>(mapped);
    const std::size_t head = RoundUp(reinterpret_cast<std::uintptr_t>(start), ChunkBytes)
                             - reinterpret_cast<std::uintptr_t>(start);
    std::byte* const chunk = start + head;
    if (head > 0)
        munmap(start, head);
    munmap(chunk + ChunkBytes, ChunkBytes - head);
    // Without huge pages (switched off, or refused) the chunk still serves in small ones.
    madvise(chunk, ChunkBytes, MADV_HUGEPAGE);
    return TChunkPtr(new (chunk) TChunk);
}

bool TRecordPool::hasFreeBlock(const TChunk& chunk) const
{
    return chunk.FreeBlocks || chunk.Carved < m_blocksPerChunk;
}

TRecordPool::TChunk& TRecordPool::chunkWithFreeBlock()
{
    if (m_current < m_chunks.size() && hasFreeBlock(*m_chunks[m_current]))
        return *m_chunks[m_current];
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(),
                                    [this](const TChunkPtr& chunk) { return hasFreeBlock(*chunk); });
    if (found != m_chunks.end()) {
        m_current = static_cast<std::size_t>(found - m_chunks.begin());
        return **found;
    }
    TChunkPtr chunk = MapChunk();
    m_chunks.push_back(std::move(chunk));
    m_current = m_chunks.size() - 1;
    return *m_chunks.back();
}

void* TRecordPool::Allocate()
{
    const std::lock_guard lock(m_mutex);
    TChunk& chunk = chunkWithFreeBlock();
    ++chunk.Live;
    if (TFreeBlock* const block = chunk.FreeBlocks) {
        chunk.FreeBlocks = block->Next;
        return block;
    }
    return reinterpret_cast<std::byte*>(&chunk) + m_firstBlock + chunk.Carved++ * m_blockSize;
}

void TRecordPool::Free(void* block) noexcept
{
    if (!block)
        return;
    const std::lock_guard lock(m_mutex);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    // Chunks are aligned to their size: a block's chunk starts at its address rounded down.
    TChunk& chunk = *std::launder(reinterpret_cast<TChunk*>(address & ~(ChunkBytes - 1)));
    assert((address % ChunkBytes - m_firstBlock) % m_blockSize == 0);
    chunk.FreeBlocks = new (block) TFreeBlock{chunk.FreeBlocks};
    if (--chunk.Live == 0)
        release(chunk);
}

void TRecordPool::release(TChunk& chunk) noexcept
{
    // One empty chunk is kept, so that a count of records going to and fro
    // across a chunk's edge does not map and unmap a chunk every time.
    const auto emptyChunks = std::count_if(m_chunks.begin(), m_chunks.end(),
                                           [](const TChunkPtr& held) { return held->Live == 0; });
    if (emptyChunks < 2)
        return;
    const auto held = std::find_if(m_chunks.begin(), m_chunks.end(),
                                   [&chunk](const TChunkPtr& candidate) { return candidate.get() == &chunk; });
    std::iter_swap(held, m_chunks.end() - 1);
    m_chunks.pop_back();
    m_current = 0;
}

std::size_t TRecordPool::ChunkCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_chunks.size();
}
