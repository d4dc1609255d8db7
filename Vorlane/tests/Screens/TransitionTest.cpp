#include "Screens/Transition.h"

#include <gtest/gtest.h>

using namespace Vorlane;

TEST(Transition, TheBaseIsDoneAtOnceAndReadsThePauseAndTheColour) {
    Transition transition;
    EXPECT_TRUE(transition.getInFlag());
    EXPECT_TRUE(transition.getOutFlag());
    EXPECT_EQ(transition.getColor(), Color(0, 0, 0, 255));
    PropertyList properties;
    properties.setValueForKey("pauseLength", Property(0.1f));
    properties.setValueForKey("color", Property(Color(10, 20, 30, 40)));
    transition.setup(0.5f, properties);
    EXPECT_FLOAT_EQ(transition.getPauseLength(), 0.1f);
    EXPECT_EQ(transition.getColor(), Color(10, 20, 30, 40));
    EXPECT_EQ(transition.update(0.025f), 4u);
}
