// The shape library: the builders' guards, the figures against their stated
// slots, repeats, ranges and distances, and the picker's cycle rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "extended/extended.h"
#include "types/random.h"
#include "shapes/shapes.h"
#include "types/state.h"

namespace {

// Compares stored bytes, so 0 and -0 count as different and a NaN equals a copy of itself. Tests
// that mean "the very same float" use this; those that may treat 0 and -0 as one go through Key.
bool SameBits(const Point3& a, const Point3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A tuple brings == and <, which std::set and std::sort need. It compares by value, so 0 and -0
// give equal keys.
std::tuple<float, float, float> Key(const Point3& p)
{
    return {p.x, p.y, p.z};
}

// The cast makes each square a double product, which holds the square of a 24-bit float
// significand without rounding, so the result is good enough to test against a slack of 1e-6.
double Length(const Point3& p)
{
    return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}

// The differences are stored back into a Point3 and so are rounded to float before Length widens
// them. Use it with tolerances well above float rounding.
double Distance(const Point3& a, const Point3& b)
{
    return Length(Point3{a.x - b.x, a.y - b.y, a.z - b.z});
}

// A cloud of distinct, recognisable points: slot k holds (k + 1, -k, 0.5 k).
Point3 Marker(int k)
{
    // Whole and half numbers of this size are exact in float, so slots can be compared with
    // SameBits. For k from 0 up, x is at least 1 and a marker can't be mistaken for an empty slot
    // at the origin. Marker(7) is (8, -7, 3.5).
    return MakePoint3(float(k + 1), float(-k), 0.5f * float(k));
}

// The builders append at Shapes.PointCount, which is global state and not part of the cloud. The
// fixture therefore resets the two together; a fresh cloud with an old count would be filled from
// the wrong slot.
class Builders : public ::testing::Test {
protected:
    // Also called by hand inside tests that loop over cases, so it has to restore everything a
    // case can change: the count to its start value and all slots to the origin.
    void SetUp() override
    {
        Shapes = ShapesState{};
        cloud.fill(Point3{0, 0, 0});
    }
    PointCloud cloud;
};

::testing::AssertionResult PointNear(const Point3& p, double x, double y, double z, double tol)
{
    // The comparisons include the limit, so a tolerance of 0 asks for equality by value. A NaN
    // coordinate makes its comparison false and the point fails.
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol)
        return ::testing::AssertionSuccess();
    // Carries the coordinates into the test output, as a bare false from the comparison would not
    // say which one was off.
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not within "
                                         << tol << " of (" << x << ", " << y << ", " << z << ")";
}

}  // namespace

// ---- Builders ---------------------------------------------------------------

TEST_F(Builders, AppendsPastTheLastSlotAreDroppedButCounted)
{
    // 250 runs 50 past the end of the 200 slots, and 180 stops 20 short, so one test sees both the
    // dropped appends and the untouched tail.
    for (int appends : {250, 180}) {
        SetUp();
        for (int k = 0; k < appends; ++k)
            AddPoint(cloud, Marker(k));
        // The count goes on past the cloud's size, to 250 in the first round. Code that uses it as
        // a slot number has to check the range first.
        EXPECT_EQ(Shapes.PointCount, appends);
        for (int k = 0; k < CloudSize; ++k) {
            // With 250 appends each slot k expects Marker(k), so a late append that wrapped round
            // or overwrote slot 199 would show. With 180, slots 180 to 199 expect the origin.
            const Point3 want = k < appends ? Marker(k) : Point3{0, 0, 0};
            EXPECT_TRUE(SameBits(cloud[k], want)) << appends << " appends, slot " << k;
        }
    }
}

// The appends at -3, -2 and -1 only raise the count. The fourth finds it at 0 and is the first to
// be stored, which is why slot 0 holds Marker(3) and the count ends at -3 + 4 = 1.
TEST_F(Builders, AddPointWithANegativeIndexWritesNothing)
{
    Shapes.PointCount = -3;
    for (int k = 0; k < 4; ++k)
        AddPoint(cloud, Marker(k));
    EXPECT_EQ(Shapes.PointCount, 1);
    EXPECT_TRUE(SameBits(cloud[0], Marker(3)));
    EXPECT_TRUE(SameBits(cloud[1], (Point3{0, 0, 0})));
}

// Slot 0 is set directly, without counting, so the count is still 0 and the first append has the
// same slot as source and target. The second copies slot 0 into slot 1.
TEST_F(Builders, AddPointMayBeHandedASlotOfTheSameCloud)
{
    cloud[0] = Marker(7);
    AddPoint(cloud, cloud[0]);  // writes slot 0 from itself
    AddPoint(cloud, cloud[0]);
    EXPECT_TRUE(SameBits(cloud[0], Marker(7)));
    EXPECT_TRUE(SameBits(cloud[1], Marker(7)));
}

// A bad source index is treated differently from a full cloud: the first leaves the count alone,
// while the second still raises it.
TEST_F(Builders, RepeatPoint)
{
    AddPoint(cloud, Marker(0));
    AddPoint(cloud, Marker(1));
    // Whole copy of the cloud, so the byte comparison below catches a stray write to any slot and
    // not just to slot 2, the next in line.
    const PointCloud before = cloud;
    // Both sides of the valid range 0 to 199: the first index past it, the first below it, and far
    // values down to the smallest int32.
    for (int index : {200, 201, 1000, -1, -200, INT32_MIN}) {
        RepeatPoint(cloud, index);
        EXPECT_EQ(Shapes.PointCount, 2) << index;
        EXPECT_EQ(std::memcmp(&before, &cloud, sizeof cloud), 0) << index;
    }
    RepeatPoint(cloud, 1);    // a written slot
    RepeatPoint(cloud, 150);  // never written: the origin
    RepeatPoint(cloud, 199);
    // Two points plus three repeats. Repeating a slot that was not yet written is a valid append
    // of whatever the slot holds.
    EXPECT_EQ(Shapes.PointCount, 5);
    EXPECT_TRUE(SameBits(cloud[2], Marker(1)));
    EXPECT_TRUE(SameBits(cloud[3], (Point3{0, 0, 0})));
    EXPECT_TRUE(SameBits(cloud[4], (Point3{0, 0, 0})));

    // Once the cloud is full a repeat of slot 199 only counts.
    Shapes.PointCount = 200;
    RepeatPoint(cloud, 199);
    EXPECT_EQ(Shapes.PointCount, 201);
}

// The n points lie at i / (n + 1) of the way, ends left out. For n = 3 the steps are quarters:
// from (0, 8, -4) towards (8, 0, 4) the first is (2, 6, -2). The ends are chosen so that these
// values are exact in float and SameBits can be used.
TEST_F(Builders, FillSegmentCounts)
{
    struct Case {
        int32_t n;
        std::vector<Point3> appended;
    };
    // Slot 0 at (0, 8, -4), slot 1 at (8, 0, 4).
    const std::vector<Case> cases = {
        {0, {}},
        {-1, {}},
        {1, {{4, 4, 0}}},
        {3, {{2, 6, -2}, {4, 4, 0}, {6, 2, 2}}},
    };
    for (const Case& c : cases) {
        // Each case needs its ends in slots 0 and 1 again, which holds only if the count starts
        // from 0.
        SetUp();
        AddPoint(cloud, MakePoint3(0, 8, -4));
        AddPoint(cloud, MakePoint3(8, 0, 4));
        FillSegment(cloud, 0, 1, c.n);
        EXPECT_EQ(Shapes.PointCount, 2 + int32_t(c.appended.size())) << "n = " << c.n;
        for (size_t k = 0; k < c.appended.size(); ++k)
            EXPECT_TRUE(SameBits(cloud[2 + k], c.appended[k])) << "n = " << c.n << ", point " << k;
        // The slot after the last expected point must still be empty, which shows that no further
        // point was stored there.
        EXPECT_TRUE(SameBits(cloud[2 + c.appended.size()], (Point3{0, 0, 0}))) << "n = " << c.n;
    }
}

// One bad end is enough to drop the whole segment, whichever end it is. Neither the count nor a
// slot may change, so no partial edge is left behind.
TEST_F(Builders, FillSegmentWithAnEndOutsideTheCloudAppendsNothing)
{
    AddPoint(cloud, Marker(0));
    const PointCloud before = cloud;
    const struct { int32_t a, b; } ends[] = {
        {-1, 0}, {0, -1}, {200, 0}, {0, 200}, {INT32_MIN, INT32_MAX},
    };
    for (const auto& e : ends) {
        FillSegment(cloud, e.a, e.b, 3);
        EXPECT_EQ(Shapes.PointCount, 1) << e.a << " to " << e.b;
        EXPECT_EQ(std::memcmp(&before, &cloud, sizeof cloud), 0) << e.a << " to " << e.b;
    }
}

// The difference between the ends is 0, so each step adds 0 to the start and must give back its
// exact bits, even for values such as 0.1f that have no exact binary form. One point plus five
// repeats makes 6.
TEST_F(Builders, FillSegmentFromAPointToItselfRepeatsIt)
{
    AddPoint(cloud, MakePoint3(0.1f, -0.7f, 3.3f));
    FillSegment(cloud, 0, 0, 5);
    EXPECT_EQ(Shapes.PointCount, 6);
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(SameBits(cloud[k], cloud[0])) << k;
}

// The forward run fills slots 2 to 10 and the backward run 11 to 19, so forward point k pairs with
// slot 19 - k: slot 2, a tenth of the way from one end, with slot 19, nine tenths from the other.
// The two directions may round differently, hence a tolerance of about one float epsilon instead
// of SameBits.
TEST_F(Builders, FillSegmentBothWaysGivesTheSamePointsReversed)
{
    AddPoint(cloud, MakePoint3(0.3f, -1.0f, 0.7f));
    AddPoint(cloud, MakePoint3(-0.9f, 0.4f, 0.2f));
    FillSegment(cloud, 0, 1, 9);
    FillSegment(cloud, 1, 0, 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(PointNear(cloud[2 + k], cloud[2 + 9 + 8 - k].x, cloud[2 + 9 + 8 - k].y,
                          cloud[2 + 9 + 8 - k].z, 1.2e-7));
}

// Had the ends been read once, before the loop, the three points would be at 2, 4 and 6. The
// expected 2, 1 and 1.5 pin down the rereading, so caching the ends in FillSegment changes its
// results.
TEST_F(Builders, FillSegmentReadsItsEndsAfreshForEveryPoint)
{
    // The appends land on slot 1, the far end, so every point after the first
    // starts from the end the previous one left.
    AddPoint(cloud, MakePoint3(0, 0, 0));
    AddPoint(cloud, MakePoint3(8, 0, 0));
    // Winding the count back to 1 makes the stored far end the next slot to be written.
    Shapes.PointCount = 1;
    FillSegment(cloud, 0, 1, 3);
    EXPECT_EQ(cloud[1].x, 2.0f);  // 8 * 1/4
    EXPECT_EQ(cloud[2].x, 1.0f);  // 2 * 2/4
    EXPECT_EQ(cloud[3].x, 1.5f);  // 2 * 3/4
}

TEST_F(Builders, FillSegmentRoundsOnceFromExtendedPrecision)
{
    // 0.1f + (0.7f - 0.1f) * 1 / 3 rounded once; rounding the difference to single
    // first would give the next float up.
    AddPoint(cloud, MakePoint3(0.1f, 0, 0));
    AddPoint(cloud, MakePoint3(0.7f, 0, 0));
    FillSegment(cloud, 0, 1, 2);
    // The cast lifts the first operand, so the difference, product, quotient and sum are all done
    // in long double and the cast in the next line is the one rounding to float.
    const long double exact = (static_cast<long double>(0.7f) - 0.1f) * 1 / 3 + 0.1f;
    EXPECT_EQ(cloud[2].x, static_cast<float>(exact));
}

// Rows two and three give the same triangle in another order and expect the same centroid. The
// last mixes signs so that z cancels: (0.75 - 1.5 + 0.75) / 3 = 0, beside x = -3 / 3 and y = 6 /
// 3.
TEST_F(Builders, AddCentroid)
{
    struct Case {
        Point3 p1, p2, p3, want;
    };
    const Case cases[] = {
        {{2, -1, 5}, {2, -1, 5}, {2, -1, 5}, {2, -1, 5}},
        {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {1, 1, 0}},
        {{3, 0, 0}, {0, 3, 0}, {0, 0, 0}, {1, 1, 0}},
        {{-6, 9, 0.75f}, {3, 0, -1.5f}, {0, -3, 0.75f}, {-1, 2, 0}},
    };
    for (const Case& c : cases) {
        // There is no reset between cases, so the four centroids go to slots 0 to 3. The slot is
        // noted before the call because the call moves the count on.
        const int32_t slot = Shapes.PointCount;
        AddCentroid(cloud, c.p1, c.p2, c.p3);
        EXPECT_EQ(Shapes.PointCount, slot + 1);
        EXPECT_TRUE(PointNear(cloud[slot], c.want.x, c.want.y, c.want.z, 1e-6)) << "slot " << slot;
    }
    // The three equal points come back bit for bit.
    EXPECT_TRUE(SameBits(cloud[0], (Point3{2, -1, 5})));
}

// Ten comes off 10, 11 and 19, and -3 stays as it is instead of wrapping to 7. The edge lists
// below rely on this for neighbours round a ring of ten, where m + 2 reaches 11 at most.
TEST(WrapTenTest, WrapsTenAndElevenOnly)
{
    const int32_t cases[][2] = {{0, 0}, {5, 5}, {9, 9}, {10, 0}, {11, 1}, {19, 9}, {-3, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapTen(c[0]), c[1]) << c[0];
}

// ---- Figures ----------------------------------------------------------------

namespace {

// One expected position. A tol of 0 asks for equality by value, for coordinates that are stored
// and not computed, such as a corner at (1, 1, 1).
struct SlotValue {
    int slot;
    double x, y, z, tol;
};

// Slots first .. first + length - 1 equal slots source .. source + length - 1
// exactly (by value: the poles of figure 7 carry zeros of either sign).
struct Repeat {
    int first, source, length;
};

// Slots first .. first + n - 1 are the n points from slot a to slot b.
struct Segment {
    // The ends are slot numbers and not part of the run: point i, from 1 to n, lies i / (n + 1) of
    // the way from a to b.
    int first, a, b, n;
};

// One row of expectations, read by the Figure tests below; each test uses its own columns, and an
// empty list means that the test has nothing to check for that figure.
struct FigureCase {
    int figure;
    // May be more than 200, since appends past the last slot are still counted; figure 2 ends at
    // 404.
    int count;     // PointCount after the generator
    // Counted by value over the 200 slots. Listed repeats lower it: figure 6 repeats 8 slots and
    // has 192. Points that coincide elsewhere lower it too, as slots 96 and 98 of figure 16 do.
    int distinct;  // distinct positions
    float bound[3];  // largest |x|, |y|, |z|, with rounding slack
    double radiusMin, radiusMax;  // distance from the origin; 0, 0 to skip
    std::vector<SlotValue> slots;
    std::vector<Repeat> repeats;
    std::vector<Segment> segments;
};

// Corners take slots 0 to 11, with the poles in 10 and 11. Thirty edges of six points follow in
// slots 12 to 191, in the order the generator must append them.
std::vector<Segment> IcosahedronEdges()
{
    std::vector<Segment> s;
    for (int m = 0; m <= 9; ++m) {
        // Three edges for each ring corner m: to the next corner, to the one after that, and to a
        // pole, 10 for even m and 11 for odd. For m = 9 they start at slots 174, 180 and 186 and
        // lead to corners 0, 1 and 11.
        s.push_back({12 + 6 * (3 * m), m, WrapTen(m + 1), 6});
        s.push_back({12 + 6 * (3 * m + 1), m, WrapTen(m + 2), 6});
        s.push_back({12 + 6 * (3 * m + 2), m, 10 + m % 2, 6});
    }
    return s;
}

// Twenty corners, then thirty edges of six points, which fill slots 20 to 199 exactly. The length
// test for the dodecahedron reuses this list for its corner pairs.
std::vector<Segment> DodecahedronEdges()
{
    std::vector<Segment> s;
    for (int k = 0; k <= 9; ++k)
        s.push_back({20 + 6 * k, k, WrapTen(k + 1), 6});
    // Corners 10 to 19 form two separate rings of five, the even slots and the odd ones, so the
    // step is 2. At k = 4 the even edge starts at slot 128 and runs from 18 back to 10 +
    // WrapTen(10) = 10.
    for (int k = 0; k <= 4; ++k) {
        s.push_back({80 + 12 * k, 10 + 2 * k, 10 + WrapTen(2 * k + 2), 6});
        s.push_back({86 + 12 * k, 11 + 2 * k, 11 + WrapTen(2 * k + 2), 6});
    }
    // Joins each corner of the first ten to its partner ten slots on; the last of these edges
    // starts at slot 194 and ends the cloud.
    for (int k = 0; k <= 9; ++k)
        s.push_back({140 + 6 * k, k, k + 10, 6});
    return s;
}

// Expected angles start from the library's own constant, so that a difference in a slot comes from
// the generator's arithmetic and not from another value of pi.
const double PiD = static_cast<double>(Pi);
// Slack for positions worked out here in double and stored by the library in float.
const double Tiny = 1e-6;
const double Sin81 = std::sin(81.0 * PiD / 180), Cos81 = std::cos(81.0 * PiD / 180);

// Fields are given by position in the order of FigureCase, so a field added to the struct in any
// place but the end shifts the meaning of all rows.
std::vector<FigureCase> FigureCases()
{
    // Slot values and segments can be checked against each other. In figure 3, slot 8 is the first
    // of 16 points from corner 0 at x = 1 to corner 1 at x = -1, so x = 1 - 2 / 17 = 15 / 17, and
    // slot 23, the last, is at 1 - 32 / 17 = -15 / 17. Eight corners and twelve edges of 16 make
    // 200.
    return {
        {0, 201, 200, {1, 1, 1}, 0, 0,
         {{0, 0, 1, 0, 0}, {1, 1, 0, 0, 0}, {2, 0, 0, 1, 0},
          {198, std::sin(1.98 * PiD), std::cos(1.98 * PiD), std::sin(3.96 * PiD), Tiny},
          {199, std::cos(1.98 * PiD), std::sin(3.96 * PiD), std::sin(1.98 * PiD), Tiny}},
         {}, {}},
        {1, 202, 200, {1.22f, 1.22f, 1}, 0, 0,
         {{0, 0, 1, 0, 0}, {1, 1, 0, 0, 1e-7}},
         {}, {}},
        {2, 404, 198, {1.22f, 1.22f, 1}, 0, 0,
         {{0, 0, 1, 0, 0}, {1, 1, 0, 0, 1e-7}, {2, 0, 1, 0, 0}, {3, 1, 0, 0, 1e-7}},
         {{2, 0, 2}}, {}},
        {3, 200, 200, {1, 1, 1}, 0, 0,
         {{0, 1, 1, 1, 0}, {7, -1, -1, -1, 0}, {8, 15.0 / 17, 1, 1, Tiny}, {23, -15.0 / 17, 1, 1, Tiny}},
         {},
         {{8, 0, 1, 16}, {24, 0, 2, 16}, {40, 0, 3, 16}, {56, 1, 4, 16}, {72, 1, 6, 16}, {88, 2, 4, 16},
          {104, 2, 5, 16}, {120, 3, 5, 16}, {136, 3, 6, 16}, {152, 4, 7, 16}, {168, 5, 7, 16}, {184, 6, 7, 16}}},
        {4, 200, 196, {1, 1, 1}, 0, 0,
         {{0, 1, 1, 1, 0}, {1, -1, -1, 1, 0}, {2, 1, -1, -1, 0}, {3, -1, 1, -1, 0}},
         {{4, 0, 4}},
         {{8, 0, 1, 32}, {40, 1, 2, 32}, {72, 2, 3, 32}, {104, 0, 2, 32}, {136, 0, 3, 32}, {168, 1, 3, 32}}},
        {5, 200, 198, {1, 1, 1}, 0, 0,
         {{0, 0, 0, 1, 0}, {4, 0, -1, 0, 0}, {5, 0, 0, -1, 0},
          {120, 1.0 / 17, -16.0 / 17, 0, Tiny}, {136, 1.0 / 17, 0, -16.0 / 17, Tiny}},
         {{6, 0, 1}, {7, 5, 1}},
         {{8, 0, 1, 16}, {24, 0, 2, 16}, {40, 0, 3, 16}, {56, 0, 4, 16}, {72, 1, 2, 16}, {88, 2, 3, 16},
          {104, 3, 4, 16}, {120, 4, 1, 16}, {136, 5, 1, 16}, {152, 5, 2, 16}, {168, 5, 3, 16}, {184, 5, 4, 16}}},
        {6, 200, 192, {0.9511f, 1, 1.1181f}, 0, 0,
         {{0, 0, 1, 0.5, 0}, {1, std::sin(PiD / 5), std::cos(PiD / 5), -0.5, Tiny},
          {5, 0, -1, -0.5, Tiny}, {10, 0, 0, std::sqrt(5.0) / 2, Tiny}, {11, 0, 0, -std::sqrt(5.0) / 2, Tiny}},
         {{192, 0, 8}},
         IcosahedronEdges()},
        {7, 200, 182, {1, 1, 1}, 1 - Tiny, 1 + Tiny,
         {{0, 0, 0, -1, 0}, {199, 0, 0, 1, 0},
          {10, 0, std::cos(-PiD / 2 + PiD / 19), std::sin(-PiD / 2 + PiD / 19), Tiny}},
         {{1, 0, 9}, {191, 190, 9}}, {}},
        {8, 200, 200, {1, 1, float(Sin81) + 1e-6f}, 1 - Tiny, 1 + Tiny,
         {{0, 0, Cos81, -Sin81, Tiny}, {5, Cos81, 0, -Sin81, Tiny}, {199, -Cos81 * std::sin(PiD / 10),
          Cos81 * std::cos(PiD / 10), Sin81, Tiny}},
         {}, {}},
        {9, 200, 200, {0.6341f, 2.0f / 3 + 1e-6f, 1}, 0, 0,
         {{0, 0, 0, -1, Tiny}, {9, 0, 0, -1, Tiny}, {60, 0, 2.0 / 3, -0.5, Tiny},
          {190, 0, std::cos(13 * PiD / 28) / 1.5, std::sin(13 * PiD / 28) * 1.5 - 0.5, Tiny}},
         {}, {}},
        {10, 200, 200, {0.8301f, 0.8731f, 0.7061f}, 0.831, 0.8886,
         {{0, 0.5129, 0.7060, 0.1667, 1e-4}, {10, 0.3170, 0.4363, 0.7060, 1e-4},
          {11, 0.5129, 0.1667, -0.7060, 1e-4}},
         {}, DodecahedronEdges()},
        {11, 200, 192, {1, 1, 1}, 0, 0,
         {{0, 0.33, 0.33, 1, 1e-7}, {12, 0.33 + 0.67 / 11, 0.33, 1 - 0.67 / 11, Tiny},
          {132, 0.27, 0.27, 1, Tiny}},
         {{192, 0, 2}, {194, 3, 2}, {196, 6, 2}, {198, 9, 2}},
         {{12, 0, 1, 10}, {22, 1, 2, 10}, {32, 0, 2, 10}, {102, 9, 10, 10}, {112, 10, 11, 10}, {122, 9, 11, 10},
          {132, 0, 8, 10}, {142, 1, 3, 10}, {152, 2, 10, 10}, {162, 4, 6, 10}, {172, 7, 9, 10}, {182, 5, 11, 10}}},
        {12, 200, 180, {1, 1, 1}, 1.407, 1.4697,
         {{0, 1, 0.4, 1, 1e-7}, {24, 0.88, 0.52, 1, Tiny}, {120, 0.4 - 0.8 / 6, 1, 1, Tiny}},
         {{180, 0, 20}},
         {{24, 0, 1, 4}, {28, 1, 8, 4}, {32, 8, 0, 4}, {108, 9, 17, 4}, {112, 17, 10, 4}, {116, 10, 9, 4},
          {120, 1, 2, 5}, {145, 7, 0, 5}, {175, 8, 9, 5}}},
        {13, 200, 192, {1, 1, 1}, 0, 0,
         {{0, 1, 0.4, 0.2, 1e-7}, {24, 1 - 2.0 / 9, 0.4, 0.2, Tiny}, {168, 1, 0.4, 0.2 / 3, Tiny}},
         {{192, 0, 8}},
         {{24, 0, 1, 8}, {32, 1, 2, 4}, {36, 2, 3, 8}, {44, 3, 0, 4}, {144, 20, 21, 8}, {164, 23, 20, 4},
          {168, 0, 4, 2}, {174, 3, 7, 2}, {176, 8, 12, 2}, {190, 19, 23, 2}}},
        {14, 200, 200, {1.33f + 1e-6f, 1.33f + 1e-6f, 0.3139f}, 0, 0,
         {{0, 1.33, 0, 0, Tiny}, {5, 0.67, 0, 0, Tiny}, {50, 0, 1.33, 0, Tiny},
          {2, 1 + 0.33 * std::cos(0.4 * PiD), 0, 0.33 * std::sin(0.4 * PiD), Tiny}},
         {}, {}},
        {15, 200, 200, {1.33f + 1e-6f, 1.33f + 1e-6f, 0.33f}, 0, 0,
         {{0, 1.33, 0, 0, Tiny}, {100, -1.33, 0, 0, 1e-5}},
         {}, {}},
        {16, 200, 193, {1, 1, 1}, 0, 1.2558,
         {{0, 1, 0.75, 0, 0}, {1, -1, 0.75, 0, 0}, {2, 0.75, 1, 0, 0}, {96, 0.875, 0.875, 0, 0},
          {98, 0.875, 0.875, 0, 0}, {168, 0.725, 0.725, 0.725, 1e-7}, {175, -0.725, -0.725, -0.725, 1e-7},
          {176, 0, 0, 1, 0}, {191, 0, -1, 0.4, 1e-7}, {196, 0, -1, -0.4, 1e-7}},
         {{197, 0, 3}}, {}},
    };
}

class Figure : public ::testing::TestWithParam<FigureCase> {
protected:
    // Built into a cloud filled with a marker that no figure uses, so slots the
    // generator leaves alone show.
    static PointCloud Build(int figure, float fill)
    {
        // Returned by value, while the count stays behind in the global Shapes. A test that wants
        // the count must read it before the next build.
        PointCloud cloud;
        cloud.fill(Point3{fill, fill, fill});
        Shapes = ShapesState{};
        BuildFigure(figure, cloud);
        return cloud;
    }
};

// GoogleTest accepts letters and digits in these names and wants them unique; the figure number
// gives both and shows in the output which row failed.
std::string FigureName(const ::testing::TestParamInfo<FigureCase>& info)
{
    return "Figure" + std::to_string(info.param.figure);
}

}  // namespace

TEST_P(Figure, FillsEverySlotWithTheStatedCount)
{
    const FigureCase& c = GetParam();
    // The marker lies far outside the bounds of all rows. A repeat taken from a slot that was not
    // yet written would copy the marker along and be caught as well.
    const PointCloud cloud = Build(c.figure, 1e30f);
    EXPECT_EQ(Shapes.PointCount, c.count);
    for (int k = 0; k < CloudSize; ++k) {
        EXPECT_NE(cloud[k].x, 1e30f) << "slot " << k << " never written";
        EXPECT_FALSE(cloud[k].x == 0 && cloud[k].y == 0 && cloud[k].z == 0) << "slot " << k << " at the origin";
    }
}

// The two runs start from the same cloud and a fresh Shapes, so a difference would mean that a
// generator depends on something that outlives the reset. Bytes are compared, so even the sign of
// a zero counts.
TEST_P(Figure, BuildsTheSameBitsEveryTime)
{
    const FigureCase& c = GetParam();
    const PointCloud a = Build(c.figure, 0.0f);
    const PointCloud b = Build(c.figure, 0.0f);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_P(Figure, NamedSlots)
{
    const FigureCase& c = GetParam();
    const PointCloud cloud = Build(c.figure, 0.0f);
    for (const SlotValue& s : c.slots)
        EXPECT_TRUE(PointNear(cloud[s.slot], s.x, s.y, s.z, s.tol)) << "slot " << s.slot;
}

TEST_P(Figure, RepeatedSlotsAreExactlyEqual)
{
    const FigureCase& c = GetParam();
    const PointCloud cloud = Build(c.figure, 0.0f);
    // Source and target may overlap. Figure 7 lists {1, 0, 9}, which compares slots 1 to 9 with 0
    // to 8, each with the one before it, and so proves that the first ten are one point.
    for (const Repeat& r : c.repeats)
        for (int k = 0; k < r.length; ++k)
            EXPECT_TRUE(Key(cloud[r.first + k]) == Key(cloud[r.source + k]))
                << "slot " << r.first + k << " vs " << r.source + k;
}

TEST_P(Figure, DistinctPositionsRangesAndDistances)
{
    const FigureCase& c = GetParam();
    const PointCloud cloud = Build(c.figure, 0.0f);
    std::set<std::tuple<float, float, float>> positions;
    for (int k = 0; k < CloudSize; ++k) {
        const Point3& p = cloud[k];
        positions.insert(Key(p));
        EXPECT_LE(std::fabs(p.x), c.bound[0]) << "slot " << k;
        EXPECT_LE(std::fabs(p.y), c.bound[1]) << "slot " << k;
        EXPECT_LE(std::fabs(p.z), c.bound[2]) << "slot " << k;
        // A radiusMax of 0 turns the distance check off; a real minimum may be 0, as in figure 16,
        // so the minimum can't serve as the switch.
        if (c.radiusMax > 0) {
            EXPECT_GE(Length(p), c.radiusMin) << "slot " << k;
            EXPECT_LE(Length(p), c.radiusMax) << "slot " << k;
        }
    }
    // The set merges equal positions, with 0 and -0 as one, so its size is the number of different
    // points. It catches an unexpected coincidence as well as a missing one.
    EXPECT_EQ(int(positions.size()), c.distinct);
}

TEST_P(Figure, EdgePointsAreEvenlySpacedBetweenTheirEnds)
{
    const FigureCase& c = GetParam();
    const PointCloud cloud = Build(c.figure, 0.0f);
    for (const Segment& s : c.segments) {
        // The ends come from the built cloud and not from the table, so this tests spacing alone;
        // whether the corners are in the right place is left to NamedSlots.
        const Point3 a = cloud[s.a], b = cloud[s.b];
        for (int i = 1; i <= s.n; ++i) {
            // With 16 points the fractions run from 1/17 to 16/17, so neither end is repeated
            // among the edge points.
            const double f = double(i) / (s.n + 1);
            EXPECT_TRUE(PointNear(cloud[s.first + i - 1], a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f,
                              a.z + (b.z - a.z) * f, 2e-7))
                << "edge " << s.a << " -> " << s.b << ", point " << i;
        }
    }
}

// Runs each row through the Figure tests above, under names such as All/Figure.NamedSlots/Figure7.
INSTANTIATE_TEST_SUITE_P(All, Figure, ::testing::ValuesIn(FigureCases()), FigureName);

// A negative number must return before anything is appended, so both the count and the cloud are
// checked. INT32_MIN is included because it has no positive counterpart.
TEST(FigureCount, NegativeNumbersBuildNothing)
{
    for (int figure : {-1, -ShapeCount, INT32_MIN}) {
        PointCloud cloud{};
        Shapes = ShapesState{};
        BuildFigure(figure, cloud);
        EXPECT_EQ(Shapes.PointCount, 0) << figure;
        EXPECT_EQ(std::count_if(cloud.begin(), cloud.end(),
                                [](const Point3& p) { return p.x != 0 || p.y != 0 || p.z != 0; }),
                  0)
            << figure;
    }
}

// Numbers from ShapeCount up are not an error: they build the same bytes as figure ShapeCount - 1.
// The cloud and Shapes are reset each time, as the appends would otherwise go on from the last
// count.
TEST(FigureCount, EveryNumberBeyondTheTableMakesTheLastFigure)
{
    PointCloud last{}, other{};
    Shapes = ShapesState{};
    BuildFigure(ShapeCount - 1, last);
    for (int figure : {ShapeCount, ShapeCount + 1, 200, 255, INT32_MAX}) {
        other.fill(Point3{0, 0, 0});
        Shapes = ShapesState{};
        BuildFigure(figure, other);
        EXPECT_EQ(std::memcmp(&last, &other, sizeof last), 0) << figure;
    }
}

TEST(WaveLoops, PointsLieOnTheirEllipsesAtTheirPassHeight)
{
    // Figure 1: two points per pass; figure 2: four, the last two with the
    // half-axes exchanged.
    for (int figure : {1, 2}) {
        PointCloud cloud{};
        Shapes = ShapesState{};
        BuildFigure(figure, cloud);
        const int perPass = figure == 1 ? 2 : 4;
        double highest = 0;
        for (int k = 0; k < CloudSize; ++k) {
            const Point3& p = cloud[k];
            // Steps back to the first slot of the pass: with four points per pass, slot 7 goes
            // back to 7 - 3 = 4. All points of a pass must share that slot's z exactly.
            const Point3& first = cloud[k - k % perPass];
            EXPECT_EQ(p.z, first.z) << "figure " << figure << " slot " << k;
            const double h = p.z;
            const bool exchanged = k % perPass >= 2;
            // At height h the squares of the half-axes are 1 - h and 1 + h, swapped for the second
            // pair of figure 2. As |h| stays near 0.998 at most, the smaller is about 0.002 and
            // not 0, but dividing by it magnifies rounding, for which 2e-5 leaves room.
            const double ax = exchanged ? 1 + h : 1 - h, ay = exchanged ? 1 - h : 1 + h;
            EXPECT_NEAR(p.x * double(p.x) / ax + p.y * double(p.y) / ay, 1.0, 2e-5)
                << "figure " << figure << " slot " << k;
            highest = std::max(highest, std::fabs(h));
        }
        // The ellipse equation alone would also hold if all passes were at height 0; this shows
        // that they reach the stated top.
        EXPECT_NEAR(highest, std::sin(0.48 * PiD), 1e-6) << figure;
    }
}

TEST(AxisLoops, EachLoopCirclesItsAxis)
{
    PointCloud cloud{};
    Shapes = ShapesState{};
    MakeAxisLoops(cloud);
    for (int k = 0; k < CloudSize; ++k) {
        const Point3& p = cloud[k];
        // The three loops are interleaved, slot k belonging to loop k % 3, and each is a unit
        // circle in its own pair of coordinates: x and y, x and z, y and z.
        const double r = k % 3 == 0 ? p.x * double(p.x) + p.y * double(p.y)
                       : k % 3 == 1 ? p.x * double(p.x) + p.z * double(p.z)
                                    : p.y * double(p.y) + p.z * double(p.z);
        EXPECT_NEAR(r, 1.0, 3e-7) << "slot " << k;
    }
}

TEST(Torus, TubeDistancesAndCoilHeights)
{
    for (int figure : {14, 15}) {
        PointCloud cloud{};
        Shapes = ShapesState{};
        BuildFigure(figure, cloud);
        for (int k = 0; k < CloudSize; ++k) {
            const Point3& p = cloud[k];
            // Distance from the z axis. The main circle has radius 1 at z = 0, so axis - 1 and z
            // are the two legs to the nearest point on it: (1.33, 0, 0) gives 0.33, and (0.67, 0,
            // 0) on the inner side gives it too.
            const double axis = std::hypot(double(p.x), double(p.y));
            // Every point lies on the tube: distance 0.33 from the main circle.
            EXPECT_NEAR(std::hypot(axis - 1.0, double(p.z)), 0.33, 1e-6) << figure << " slot " << k;
            // Strictly less, as no point sits on the very top of the tube. Figure 14 steps by a
            // tenth of a turn, so its highest points are at 0.33 * sin(0.4 pi), about 0.314.
            EXPECT_LT(std::fabs(p.z), 0.33f);
        }
    }
}

TEST(Die, PipCountsPerFace)
{
    PointCloud cloud{};
    Shapes = ShapesState{};
    MakeDie(cloud);
    // Faces in the order of the pips: z = 1, y = 1, x = -1, z = -1, x = 1, y = -1.
    const struct {
        // Index into the coordinates x, y, z of the one that is constant on the face; side is its
        // value.
        int axis;
        float side;
    } faces[6] = {{2, 1}, {1, 1}, {0, -1}, {2, -1}, {0, 1}, {1, -1}};
    // The pips start at slot 176 and run on from face to face, so the slot is not reset in the
    // loops. Face f has f + 1 of them, 1 + 2 + ... + 6 = 21 in all, which ends at 197.
    int slot = 176;
    for (int f = 0; f < 6; ++f) {
        for (int pip = 0; pip <= f; ++pip, ++slot) {
            const float c[3] = {cloud[slot].x, cloud[slot].y, cloud[slot].z};
            EXPECT_EQ(c[faces[f].axis], faces[f].side) << "slot " << slot;
            for (int a = 0; a < 3; ++a)
                if (a != faces[f].axis) {
                    // The two coordinates within the face keep the pips near its middle; the
                    // outermost are at exactly 0.4.
                    EXPECT_LE(std::fabs(c[a]), 0.4f) << "slot " << slot;
                }
        }
    }
    EXPECT_EQ(slot, 197);
}

TEST(Dodecahedron, AllThirtyEdgesHaveTheSameLength)
{
    PointCloud cloud{};
    Shapes = ShapesState{};
    MakeDodecahedron(cloud);
    // Uses only the corner pairs of the list, ten round the ring, ten in the two rings of five and
    // ten joining them. Lengths from 0.634 to 0.635 pass.
    for (const Segment& s : DodecahedronEdges())
        EXPECT_NEAR(Distance(cloud[s.a], cloud[s.b]), 0.6345, 5e-4) << s.a << " -> " << s.b;
}

// ---- Picker and shuffle ---------------------------------------------------

namespace {

// The picker and the shuffle as the saver's start leaves them: only the settings,
// the shape library and the generator (the software run's StartRun starts far more).
void StartPicking(uint32_t seed, bool unsort)
{
    // The resets have to come first: clearing Shared after setting UnSortPoints would turn the
    // shuffle off again.
    Shared = SharedState{};
    Shapes = ShapesState{};
    Shared.UnSortPoints = unsort ? 1 : 0;
    RandomSeed(seed);
}

// LastShapeIndex is a position in ShapeOrder and not a figure number, so it must be looked up
// before it is compared with one or passed to BuildFigure.
int Pick(PointCloud& cloud)
{
    MakeRandomShape(cloud);
    return ShapeOrder[Shapes.LastShapeIndex];
}

}  // namespace

// Covers 40 seeds, each with and without the shuffle, over 60 cycles. The shuffle draws from the
// same generator as the picks, so it leads to other sequences and the rules must hold for both.
TEST(Picker, CyclesHoldEveryFigureOnceAndNeverRepeatAFigure)
{
    PointCloud cloud{};
    for (uint32_t seed = 0; seed < 40; ++seed) {
        for (bool unsort : {false, true}) {
            StartPicking(seed, unsort);
            // Matches no figure, so the first pick passes. It is kept outside the cycle loop so
            // that the last figure of one cycle is also compared with the first of the next, the
            // place where a repeat could slip in.
            int previous = -1;
            for (int cycle = 0; cycle < 60; ++cycle) {
                std::vector<int> seen;
                for (int k = 0; k < ShapeCount; ++k) {
                    const int figure = Pick(cloud);
                    if (cycle == 0 && k == 0) {
                        ASSERT_NE(figure, 0) << "seed " << seed;
                    }
                    ASSERT_NE(figure, previous) << "seed " << seed << " cycle " << cycle;
                    previous = figure;
                    seen.push_back(figure);
                }
                // After sorting, a cycle without gaps or duplicates reads 0, 1, 2 and so on; a
                // figure picked twice would push another out and show at the first wrong place.
                std::sort(seen.begin(), seen.end());
                for (int f = 0; f < ShapeCount; ++f)
                    ASSERT_EQ(seen[f], f) << "seed " << seed << " cycle " << cycle;
            }
        }
    }
}

// One pick for each of 2000 fresh starts. Each of the other figures must come first at least once,
// so a picker that avoided figure 0 by favouring a single other one would fail.
TEST(Picker, FirstPickIsNeverFigureZero)
{
    PointCloud cloud{};
    std::vector<int> firsts(ShapeCount, 0);
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        StartPicking(seed, false);
        ++firsts[Pick(cloud)];
    }
    EXPECT_EQ(firsts[0], 0);
    for (int f = 1; f < ShapeCount; ++f)
        EXPECT_GT(firsts[f], 0) << f;
}

TEST(Picker, SameSeedSamePicks)
{
    // Not cleared between the two runs, so the second also shows that picks do not depend on what
    // an earlier run left in the cloud.
    PointCloud cloud{};
    std::vector<int> a, b;
    StartPicking(99, true);
    for (int k = 0; k < 100; ++k)
        a.push_back(Pick(cloud));
    StartPicking(99, true);
    for (int k = 0; k < 100; ++k)
        b.push_back(Pick(cloud));
    EXPECT_EQ(a, b);
}

TEST(Picker, ClearsTheCloudAndLeavesTheGeneratorsOrderWhenUnsortIsOff)
{
    PointCloud cloud;
    for (uint32_t seed : {1u, 2u, 3u}) {
        StartPicking(seed, false);
        for (int k = 0; k < 40; ++k) {
            cloud.fill(Point3{7, 7, 7});  // leftovers of an earlier figure
            const int figure = Pick(cloud);
            // Read before the reset two lines on, which would wipe it.
            const int32_t count = Shapes.PointCount;
            PointCloud want{};
            Shapes = ShapesState{};
            BuildFigure(figure, want);
            EXPECT_EQ(Shapes.PointCount, count);
            EXPECT_EQ(std::memcmp(&cloud, &want, sizeof cloud), 0) << "figure " << figure;
        }
    }
}

TEST(Picker, ShuffleIsAPermutationThatMovesPoints)
{
    PointCloud cloud;
    StartPicking(5, true);
    int unchanged = 0;
    // With the picker's state kept from pick to pick, 40 picks span two full cycles of 17, so each
    // figure is shuffled at least twice.
    for (int k = 0; k < 40; ++k) {
        const int figure = Pick(cloud);
        PointCloud plain{};
        // Building the unshuffled copy needs a fresh Shapes, which would make the picker forget
        // its cycle. These two fields are saved here and put back after the build.
        const uint32_t used = Shapes.UsedShapes;
        const int32_t last = Shapes.LastShapeIndex;
        Shapes = ShapesState{};
        BuildFigure(figure, plain);
        Shapes.UsedShapes = used;
        Shapes.LastShapeIndex = last;

        std::vector<std::tuple<float, float, float>> a, b;
        for (int s = 0; s < CloudSize; ++s) {
            a.push_back(Key(cloud[s]));
            b.push_back(Key(plain[s]));
        }
        // Has to come before the sorting, which makes the lists equal whenever the shuffle is a
        // true permutation. The first comparison asks whether points moved, the second whether any
        // was lost or doubled.
        if (a == b)
            ++unchanged;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "figure " << figure;
    }
    EXPECT_EQ(unchanged, 0);
}

TEST(Picker, ShuffleMovesOriginSlotsToo)
{
    // A cloud with one point away from the origin: after many shuffles it has
    // visited many slots, and the other 199 stay at the origin.
    RandomSeed(11);
    PointCloud cloud{};
    // Marker(0) is (1, 0, 0), the one slot that differs from the origin, so its path can be
    // followed. The cloud is carried from shuffle to shuffle and not set up again.
    cloud[199] = Marker(0);
    std::set<int> visited;
    for (int k = 0; k < 50; ++k) {
        ShufflePoints(cloud);
        int found = -1, others = 0;
        for (int s = 0; s < CloudSize; ++s) {
            if (SameBits(cloud[s], Marker(0)))
                found = s;
            else if (SameBits(cloud[s], (Point3{0, 0, 0})))
                ++others;
        }
        // Finding the marker, together with 199 slots at the origin, means it was neither lost nor
        // copied.
        ASSERT_GE(found, 0);
        EXPECT_EQ(others, 199);
        visited.insert(found);
    }
    // If all slots were equally likely, 50 shuffles would visit about 44 different ones; 30 leaves
    // room for chance while ruling out a marker that moves among a few slots.
    EXPECT_GT(visited.size(), 30u);
}

// Counts the draws indirectly: after the same seed, the next number agrees if the shuffle took as
// many as 2048 calls of RandomInt(CloudSize) do. A change in that number would alter each pick
// that follows a shuffle.
TEST(Picker, ShuffleDrawsTwoThousandAndFortyEightNumbers)
{
    PointCloud cloud{};
    RandomSeed(3);
    ShufflePoints(cloud);
    const uint32_t after = RandomNext();
    RandomSeed(3);
    for (int k = 0; k < 2048; ++k)
        RandomInt(CloudSize);
    EXPECT_EQ(RandomNext(), after);
}

// ---- Exact bits -------------------------------------------------------------

namespace {

uint32_t Bits(float f)
{
    uint32_t b;
    // Copying the bytes is the well-defined way to read a float's pattern; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// FNV-1a over the bit patterns of all 600 coordinates, slot 0 first.
uint32_t CloudHash(const PointCloud& cloud)
{
    // Starts from the usual 32-bit offset basis; the products below wrap modulo 2^32, which is
    // defined for unsigned numbers and part of the hash.
    uint32_t h = 2166136261u;
    for (const Point3& p : cloud)
        for (float f : {p.x, p.y, p.z}) {
            const uint32_t b = Bits(f);
            for (int k = 0; k < 4; ++k) {
                // Takes the bytes lowest first by shifting, so the result does not depend on the
                // machine's byte order. 1.0f, or 0x3f800000, goes in as 00, 00, 80, 3f.
                h ^= (b >> (8 * k)) & 0xffu;
                h *= 16777619u;
            }
        }
    return h;
}

PointCloud Built(int figure)
{
    PointCloud cloud{};
    Shapes = ShapesState{};
    BuildFigure(figure, cloud);
    return cloud;
}

}  // namespace

TEST(ExactBits, SelectedSlotsMatchAnExactModelOfTheRoundings)
{
    // From tests/core/model/golden.py, which rounds every extended step to 64 bits and
    // every stored value to 24, with correctly rounded sin, cos and sqrt: one slot
    // for each kind of rounding chain (angles, roots, the pi/5 offset, rings,
    // centroid, segment, torus tube radius, the coil's 16-fold angle, die circles).
    const struct {
        int figure, slot;
        // x, y and z as float patterns. Figure 12, slot 24 reads 0.88, 0.52 and 1, the same point
        // as in FigureCases, but here the last bit has to match too.
        uint32_t bits[3];
    } cases[] = {
        {0, 199, {0x3f7f7eaeu, 0xbe005747u, 0xbd80983du}},
        {1, 3, {0x3f6ef2b2u, 0xbd886a71u, 0x3e00575bu}},
        {1, 24, {0x3cf91b81u, 0x3f83e46eu, 0x3f7f7eaeu}},
        {6, 3, {0x3f737870u, 0xbe9e377bu, 0xbf000000u}},
        {6, 10, {0x00000000u, 0x00000000u, 0x3f8f1bbdu}},
        {7, 13, {0x3e204baau, 0xbd505531u, 0xbf7c822du}},
        {8, 47, {0x3f12729eu, 0xbed4cd0du, 0xbf3504f3u}},
        {9, 63, {0x3f22504bu, 0xbe52f4a5u, 0xbf000000u}},
        {10, 0, {0x3f035083u, 0x3f34bd29u, 0x3e2aaaabu}},
        {12, 24, {0x3f6147aeu, 0x3f051eb8u, 0x3f800000u}},
        {14, 13, {0x3f5aa475u, 0x3e8e151cu, 0x3ea0b0c5u}},
        {15, 131, {0xbec190e9u, 0xbf0e696eu, 0x3d296a57u}},
        {16, 7, {0xbf800000u, 0x3f316287u, 0x3e92f350u}},
    };
    for (const auto& c : cases) {
        const Point3 p = Built(c.figure)[c.slot];
        EXPECT_EQ(Bits(p.x), c.bits[0]) << "figure " << c.figure << " slot " << c.slot << " x";
        EXPECT_EQ(Bits(p.y), c.bits[1]) << "figure " << c.figure << " slot " << c.slot << " y";
        EXPECT_EQ(Bits(p.z), c.bits[2]) << "figure " << c.figure << " slot " << c.slot << " z";
    }
}

TEST(ExactBits, WholeFiguresMatchTheNativeBuild)
{
    // Hashes of every figure as the native build makes it; the same test run as a
    // Windows program holds the x87 build to the same bits, slot by slot.
    const uint32_t hashes[ShapeCount] = {
        0x1f624e26u, 0x7c456647u, 0x185b69bdu, 0x91b8cec5u,
        0x2eb1b015u, 0x42cee885u, 0xc348ec76u, 0xdead3351u,
        0xf14a2d15u, 0x4678aa81u, 0x457d747bu, 0x28b03509u,
        0x8b385895u, 0x7edb9305u, 0xa7d710dcu, 0x48f4865cu,
        0x6e0c0358u,
    };
    // The hash covers the order of the slots and the sign of zeros, which the tests by value pass
    // over. It tells which figure changed but not where. std::hex comes after the figure number in
    // the message so that the number stays decimal.
    for (int figure = 0; figure < ShapeCount; ++figure)
        EXPECT_EQ(CloudHash(Built(figure)), hashes[figure]) << "figure " << figure << ", "
                                                            << Figures[figure].name << std::hex
                                                            << " hash 0x" << CloudHash(Built(figure));
}
