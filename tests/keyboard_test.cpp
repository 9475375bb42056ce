// The keyboard buffer: its 15 places, keys without a character read in two
// halves, waiting through the host, and what KeyPressed and PendingReads see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/test_host.h"

namespace {

using keyboard::Key;

TEST(Keyboard, BufferHoldsFifteenKeysInOrder) {
    TestHost host;
    for (int i = 0; i < keyboard::BufferSize; ++i) {
        EXPECT_TRUE(keyboard::PushKey({static_cast<char>('a' + i), 0})) << i;
    }
    EXPECT_FALSE(keyboard::PushKey({'z', 0})) << "the sixteenth key is refused";
    EXPECT_EQ(keyboard::PendingReads(), 15);
    std::string read;
    for (int i = 0; i < keyboard::BufferSize; ++i) read += ReadKey();
    EXPECT_EQ(read, "abcdefghijklmno");
    EXPECT_EQ(keyboard::PendingReads(), 0);
    // The ring wraps: after reading some, as many places are free again.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(keyboard::PushKey({'1', 0}));
    EXPECT_EQ(ReadKey(), '1');
    // Ten keys pushed and one read leave nine in the buffer, so six more fill its 15 places and
    // the next push must fail.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(keyboard::PushKey({'2', 0})) << i;
    EXPECT_FALSE(keyboard::PushKey({'3', 0}));
}

TEST(Keyboard, KeyWithoutCharacterIsReadInTwoHalves) {
    TestHost host;
    ASSERT_TRUE(keyboard::PushKey({0, keyboard::ScanPgUp}));
    ASSERT_TRUE(keyboard::PushKey({'x', 0x2D}));
    // The count is of ReadKey calls, not of keys: PgUp takes two (a zero, then its scan code) and
    // x takes one, which makes 3.
    EXPECT_EQ(keyboard::PendingReads(), 3);
    EXPECT_EQ(ReadKey(), '\0');
    EXPECT_EQ(keyboard::PendingReads(), 2);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(static_cast<unsigned char>(ReadKey()), keyboard::ScanPgUp);
    EXPECT_EQ(ReadKey(), 'x') << "a key with a character gives only its character";
    EXPECT_EQ(keyboard::PendingReads(), 0);
    // The scan half is reported like a character, 0x49 as 73. The scan code 0x2D pushed with x
    // never shows up, since x has a character.
    EXPECT_EQ(host.Events("key"), (std::vector<std::string>{"key 0", "key 73", "key 120"}))
        << "the host sees every character returned";
}

TEST(Keyboard, HalfReadKeyIsPendingWithAnEmptyBuffer) {
    TestHost host;
    ASSERT_TRUE(keyboard::PushKey({0, keyboard::ScanDown}));
    EXPECT_EQ(ReadKey(), '\0');
    // The buffer is empty now; the second half is still waiting.
    for (int i = 0; i < keyboard::BufferSize; ++i) EXPECT_TRUE(keyboard::PushKey({'k', 0}));
    // The half-read key takes none of the 15 places: 15 reads for the k keys and one for the
    // waiting scan code make 16.
    EXPECT_EQ(keyboard::PendingReads(), 16);
    // The waiting half comes out ahead of the buffered keys, so the two halves of a key stay
    // together.
    EXPECT_EQ(static_cast<unsigned char>(ReadKey()), keyboard::ScanDown);
    // The scan code has been read by now, so this reset has only the 15 k keys to drop; the next
    // block resets while a half is still waiting.
    keyboard::ResetKeyboard();
    EXPECT_EQ(keyboard::PendingReads(), 0);
    EXPECT_FALSE(KeyPressed());

    ASSERT_TRUE(keyboard::PushKey({0, keyboard::ScanLeft}));
    EXPECT_EQ(ReadKey(), '\0');
    keyboard::ResetKeyboard();
    host.Press('q');
    // A half left over would come out here as the scan code of ScanLeft, before q.
    EXPECT_EQ(ReadKey(), 'q') << "ResetKeyboard drops the half-read key too";
}

TEST(Keyboard, ReadKeyWaitsThroughTheHost) {
    TestHost host;
    host.Press('5', 300);
    host.PressScan(keyboard::ScanF1, 100);
    EXPECT_EQ(ReadKey(), '5');
    EXPECT_EQ(host.now, 300u);
    EXPECT_EQ(ReadKey(), '\0');
    EXPECT_EQ(static_cast<unsigned char>(ReadKey()), keyboard::ScanF1);
    // The waits add up, 300 + 100 ms, and the second half of F1 costs no further time.
    EXPECT_EQ(host.now, 400u);
    EXPECT_EQ(host.outOfKeys, 0);
}

TEST(Keyboard, KeyPressedPollsAndDoesNotConsume) {
    TestHost host;
    host.Press('a', 50);
    EXPECT_FALSE(KeyPressed()) << "the key is not due yet";
    // KeyPressed returns false instead of waiting for the key, so the test moves the clock to the
    // due time itself.
    host.now = 50;
    EXPECT_TRUE(KeyPressed());
    EXPECT_TRUE(KeyPressed());
    // Two polls after the due time must still leave one key, neither taken out nor delivered
    // twice.
    EXPECT_EQ(keyboard::PendingReads(), 1);
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_FALSE(KeyPressed());
}

}  // namespace
