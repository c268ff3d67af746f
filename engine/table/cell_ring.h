// The back buffer: a ring of output cells between the executor and the
// output, which back takes cells from again and prec, wd and the queries
// look into. Entry points: push() with popOldest() when it reports the
// ring full, takeOldest() and putNewest() for blocks, and cursor() and
// commit() for loops that keep the positions in locals.
//
// Invariants, once allocated: the ring holds kBackBufferCells cells;
// 0 <= read < kBackBufferCells and 0 <= write < kBackBufferCells; the
// unread cells run from read up to write (wrapping at the end), oldest
// first; read == write means empty, so at most kBackBufferCells - 1 cells
// are unread. A push() that makes write reach read has filled the ring:
// the caller takes the oldest cell with popOldest() before anything else.
// reset() leaves every cell kFill, the blank a prec or wd finds before
// any output.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "instructions/code_format.h"

namespace vel {

constexpr int kBackBufferCells = 20000;

class CellRing {
public:
  static constexpr Cell kFill = ' ';

  static int32_t wrapped(int32_t i) { return i >= kBackBufferCells ? i - kBackBufferCells : i; }

  // The ring's storage and positions as locals: a write through another
  // pointer (such as a byte into the output area) cannot be taken as
  // changing them. commit() puts them back.
  struct Cursor {
    Cell *cells;
    int32_t write;
    int32_t read;

    bool empty() const { return write == read; }
    bool full() const { return wrapped(write + 1) == read; }
    // Adds a cell; true when the ring is now full and the oldest must go.
    bool push(Cell cell) {
      cells[write] = cell;
      write = wrapped(write + 1);
      return write == read;
    }
    Cell popOldest() {
      const Cell cell = cells[read];
      read = wrapped(read + 1);
      return cell;
    }
    // push() and popOldest() on a full ring, which stays full.
    Cell pushIntoFull(Cell cell) {
      cells[write] = cell;
      write = read;
      return popOldest();
    }
    // The newest unread cell; the ring must not be empty.
    Cell newest() const { return cells[write == 0 ? kBackBufferCells - 1 : write - 1]; }
    // Removes and returns the newest unread cell; the ring must not be empty.
    Cell takeNewest() {
      write = (write == 0 ? kBackBufferCells : write) - 1;
      return cells[write];
    }
    // The oldest `n` unread cells (n at most the count) leave, handed to
    // `sink(const Cell *, int32_t)` in at most two stretches.
    template <typename Sink> void takeOldest(int32_t n, Sink &&sink) {
      const int32_t first = n < kBackBufferCells - read ? n : kBackBufferCells - read;
      sink(static_cast<const Cell *>(cells + read), first);
      sink(static_cast<const Cell *>(cells), n - first);
      read = wrapped(read + n);
    }
    // Appends `n` cells (n at most the room left).
    void putNewest(const Cell *from, int32_t n) {
      const int32_t first = n < kBackBufferCells - write ? n : kBackBufferCells - write;
      std::memcpy(cells + write, from, sizeof(Cell) * static_cast<size_t>(first));
      std::memcpy(cells, from + first, sizeof(Cell) * static_cast<size_t>(n - first));
      write = wrapped(write + n);
    }
  };

  bool allocated() const { return cells_.size() == static_cast<size_t>(kBackBufferCells); }
  // Makes the ring hold kBackBufferCells blanks if it does not yet;
  // NotEnoughMemory and abort when memory runs out.
  void allocate();
  // Empties the ring and fills it with blanks, allocating it if needed.
  void reset();
  // Gives the memory back.
  void release();

  Cursor cursor() { return Cursor{cells_.data(), write_, read_}; }
  void commit(const Cursor &c) {
    write_ = c.write;
    read_ = c.read;
  }

  bool empty() const { return write_ == read_; }
  // Unread cells.
  int32_t count() const {
    const int32_t n = write_ - read_;
    return n >= 0 ? n : n + kBackBufferCells;
  }
  // Cells the ring takes before its oldest cell has to leave.
  int32_t room() const { return kBackBufferCells - 1 - count(); }

  bool push(Cell cell) {
    Cursor c = cursor();
    const bool full = c.push(cell);
    commit(c);
    return full;
  }
  Cell popOldest() {
    Cursor c = cursor();
    const Cell cell = c.popOldest();
    commit(c);
    return cell;
  }
  Cell takeNewest() {
    Cursor c = cursor();
    const Cell cell = c.takeNewest();
    commit(c);
    return cell;
  }
  // The newest unread cell; false when the ring is empty.
  bool newest(Cell &cell) const {
    if (empty())
      return false;
    cell = cells_[static_cast<size_t>(write_ == 0 ? kBackBufferCells - 1 : write_ - 1)];
    return true;
  }
  // The k-th unread cell, 0 the oldest (k below count()).
  Cell unread(int32_t k) const { return cells_[static_cast<size_t>(wrapped(read_ + k))]; }
  // Calls `visit(Cell)` for each unread cell, oldest first; nothing when
  // the ring is not allocated or its positions are out of range (the
  // queries answer from whatever state a host left).
  template <typename Visit> void forEachUnread(Visit &&visit) const {
    if (!allocated() || read_ < 0 || read_ >= kBackBufferCells || write_ < 0 ||
        write_ >= kBackBufferCells)
      return;
    for (int32_t i = read_; i != write_; i = wrapped(i + 1))
      visit(cells_[static_cast<size_t>(i)]);
  }

  // For tests: the cell in a slot, and setting the positions.
  Cell slot(int32_t i) const { return cells_[static_cast<size_t>(i)]; }
  void setSlot(int32_t i, Cell cell) { cells_[static_cast<size_t>(i)] = cell; }
  void setPositions(int32_t write, int32_t read) {
    write_ = write;
    read_ = read;
  }
  int32_t writePosition() const { return write_; }
  int32_t readPosition() const { return read_; }

private:
  std::vector<Cell> cells_;
  int32_t write_ = 0;
  int32_t read_ = 0;
};

} // namespace vel
