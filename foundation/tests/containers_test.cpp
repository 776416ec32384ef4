#include "foundation/containers.h"

#include <gtest/gtest.h>
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {
namespace {

TEST(StringStack, PeekAndPaths) {
  TStringStack s;
  EXPECT_EQ(s.AsPath('.'), "");
  EXPECT_EQ(s.Peek(), "");
  s.Pop();  // empty: nothing happens
  s.Push("a");
  s.Push("b");
  EXPECT_EQ(s.Peek(), "b");
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.AsPath('.'), "a.b");
  EXPECT_EQ(s.AsPathBelow('.', 1), "a");
  EXPECT_EQ(s.AsPathBelow('.', -3), "a.b");
  EXPECT_EQ(s.AsPathBelow('.', 2), "");
  s.Pop();
  EXPECT_EQ(s.Peek(), "a");
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
}

TEST(IntegerStack, EmptyStackAnswersZero) {
  TIntegerStack s(2);
  EXPECT_EQ(s.Top(), 0);
  EXPECT_EQ(s.Second(), 0);
  s.Pop();
  EXPECT_EQ(s.Count(), 0);
  s.Push(7);
  EXPECT_EQ(s.Top(), 7);
  EXPECT_EQ(s.Second(), 0);
  s.Push(8);
  s.Push(9);  // past the first step
  EXPECT_EQ(s.Capacity(), 4);
  EXPECT_EQ(s.Top(), 9);
  EXPECT_EQ(s.Second(), 8);
  s.Pop();
  EXPECT_EQ(s.Top(), 8);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Capacity(), 4);
  EXPECT_EQ(s.Top(), 0);
}

TEST(IntegerList, SortCompactAndLookup) {
  TIntegerList l(2);
  for (int v : {3, 1, 3, 2}) l.Add(v);
  EXPECT_EQ(l.IndexOf(3), 0);
  EXPECT_EQ(l.IndexOf(5), -1);
  l.Sort();
  l.RemoveAdjacentDuplicates();
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l.GetItem(0), 1);
  EXPECT_EQ(l.GetItem(1), 2);
  EXPECT_EQ(l.GetItem(2), 3);
  EXPECT_THROW(l.GetItem(3), Exception);
  EXPECT_THROW(l.GetItem(-1), Exception);

  TIntegerList runs;
  for (int v : {5, 5, 1, 5}) runs.Add(v);
  runs.RemoveAdjacentDuplicates();  // only neighbours collapse
  EXPECT_EQ(runs.Count(), 3);

  TBooleanList b(1);
  b.Add(true);
  b.Add(false);
  EXPECT_TRUE(b.GetItem(0));
  EXPECT_FALSE(b.GetItem(1));
  EXPECT_THROW(b.GetItem(2), Exception);
}

TEST(StringBuffer, Separators) {
  TStringBuffer b;
  b.Append("x");
  b.Append("y");
  EXPECT_EQ(b.GetText(), "xy");

  b.Clear();
  b.SetSeparator("\r\n");
  b.Append("x");
  b.Append("y");
  EXPECT_EQ(b.GetText(), "x\r\ny");
  b.Append("");
  EXPECT_EQ(b.GetText(), "x\r\ny\r\n");

  b.Clear();
  EXPECT_FALSE(b.HasText());
  b.Append("a");
  b.Append("b");
  EXPECT_EQ(b.GetText(), "ab");  // the separator must be set again after Clear

  b.Clear();
  b.SetSeparator(", ");
  b.WriteSeparator();  // empty buffer: nothing
  b.Append("a");
  b.Append("b");
  b.WriteSeparator();
  EXPECT_EQ(b.GetText(), "a, b, ");
  EXPECT_TRUE(b.HasText());

  TStringBuffer big;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    big.Append("0123456789");
    expected += "0123456789";
  }
  EXPECT_EQ(big.GetText(), expected);
}

TEST(IntList, SetAddRemoveAndRead) {
  TIntList l;
  EXPECT_FALSE(l.First());
  EXPECT_EQ(l.GetText(), "");
  l.SetText("3 5");
  l.Add(5);
  EXPECT_EQ(l.GetText(), "3 5");
  l.Add(7);
  EXPECT_EQ(l.GetText(), "3 5 7");
  l.Add(53);  // "5" inside "53" is no match
  l.Remove(5);
  EXPECT_EQ(l.GetText(), "3 7 53");

  std::vector<int> read;
  ASSERT_TRUE(l.First());
  while (l.HasNext()) read.push_back(l.Next());
  EXPECT_EQ(read, (std::vector<int>{3, 7, 53}));

  l.SetText("  4 4 4 ");
  l.Remove(4);
  EXPECT_EQ(l.GetText(), "");
  EXPECT_FALSE(l.First());

  l.SetText("1 x");
  ASSERT_TRUE(l.First());
  EXPECT_EQ(l.Next(), 1);
  EXPECT_THROW(l.Next(), EConvertError);
}

// Pieces of a set text that are not numbers in their plain form stay as written: Add and
// Remove do not take them for the number, Next still raises on the ones that are no number.
TEST(IntList, PiecesThatAreNoPlainNumberStayAsWritten) {
  struct Case {
    const char* text;
    int add;
    int remove;
    const char* expected;
  };
  const Case cases[] = {
      {"007 5", 7, 5, "007 7"},         // "007" reads as 7 but is not the text of 7
      {"1  2", 3, 1, "2 3"},            // the empty piece between two blanks goes with the removed 1
      {"1  2", 1, 2, "1"},              // at the end it is no part of the text
      {"1 \t 2", 9, 1, "\t 2 9"},
      {"-3 x -3", -3, -3, "x"},
      {"2147483647 1", 1, 2147483647, "1"},
  };
  for (const Case& c : cases) {
    TIntList l;
    l.SetText(c.text);
    l.Add(c.add);
    l.Remove(c.remove);
    EXPECT_EQ(l.GetText(), Trim(c.expected)) << c.text;
  }

  TIntList l;
  l.SetText("007 5");
  EXPECT_EQ(l.Values(), (std::vector<int>{7, 5}));
  l.SetText("4 x 6");
  EXPECT_FALSE(l.IsEmpty());
  EXPECT_THROW(l.Values(), EConvertError);
  ASSERT_TRUE(l.First());
  EXPECT_EQ(l.Next(), 4);
  EXPECT_THROW(l.Next(), EConvertError);
  EXPECT_EQ(l.Next(), 6);  // the cursor passes the bad piece
  EXPECT_FALSE(l.HasNext());
  EXPECT_THROW(l.Next(), EConvertError);  // past the end: an empty piece
  l.Remove(4);
  l.Remove(6);
  EXPECT_EQ(l.GetText(), "x");
  EXPECT_FALSE(l.IsEmpty());
}

// A long set: every number once, in the order added, whatever was added or removed before.
TEST(IntList, ALongSetKeepsOrderAndDropsRepeats) {
  TIntList l;
  std::string expected;
  for (int i = 0; i < 3000; ++i) l.Add(i % 1000);
  for (int i = 0; i < 1000; i += 2) l.Remove(i);
  for (int i = 1; i < 1000; i += 2) expected += (expected.empty() ? "" : " ") + std::to_string(i);
  EXPECT_EQ(l.GetText(), expected);
  l.Add(0);
  EXPECT_EQ(l.GetText(), expected + " 0");
  EXPECT_EQ(l.Values().size(), 501u);

  // A long set read from text, with repeats and pieces that are no plain number ("07"),
  // and a copy of it.
  std::string text = "x";
  std::string after = "x";
  for (int i = 0; i < 100; ++i) {
    const std::string pair = " " + std::to_string(i % 50) + " 0" + std::to_string(i);
    text += pair;
    after += i % 50 == 3 ? " 0" + std::to_string(i) : pair;
  }
  after += " 100 3";
  TIntList read;
  read.SetText(text);
  const TIntList copy = read;
  TIntList assigned;
  assigned.Add(1);
  assigned = copy;
  for (TIntList* s : {&read, &assigned}) {
    s->Add(7);
    s->Add(100);
    s->Remove(3);
    s->Add(3);
    s->Add(100);
    EXPECT_EQ(s->GetText(), after);
  }
  EXPECT_EQ(copy.GetText(), text);
}

TEST(FileLockList, LocksOncePerName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string native = FromQString(dir.filePath("a.txt"));
  {
    QFile f(ToQString(native));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  const std::string name = FromNativePath(native);
  TFileLockList locks;
  EXPECT_TRUE(locks.Lock(name));
  EXPECT_FALSE(locks.Lock(name));
  EXPECT_FALSE(locks.Lock(FromNativePath(FromQString(dir.filePath("missing.txt")))));

  // Another writer asking for its lock is refused while the list holds the file.
  const int fd = ::open(native.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  locks.UnlockAll();
  EXPECT_EQ(locks.Count(), 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_TRUE(locks.Lock(name));
}

TEST(EntryLock, GuardsACounterBetweenThreads) {
  TEntryLock lock;
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 100; ++i) {
      lock.Enter();
      int v = counter;
      std::this_thread::yield();
      counter = v + 1;
      lock.Leave();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 200);
}

}  // namespace
}  // namespace qx
