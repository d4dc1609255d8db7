#include "Runtime/Network/Tests/NetworkTestSupport.h"

using namespace networktest;

namespace {

class NetworkManagerConnectByListTest : public NetworkTest {};

}  // namespace

TEST_F(NetworkManagerConnectByListTest, AListOfEmptyEntriesStartsNothing) {
    NetworkManager* client = NewManager("10.0.0.2");
    EXPECT_EQ(0, client->ConnectToIPs({"", "", ""}, 25000, 0));
    EXPECT_FALSE(client->IsConnectByListPending());
    EXPECT_FALSE(client->GetPeer().IsActive());
    EXPECT_TRUE(SceneMessages().empty());
}

TEST_F(NetworkManagerConnectByListTest, AnEmptyListIsAnError) {
    NetworkManager* client = NewManager("10.0.0.2");
    EXPECT_EQ(-4, client->ConnectToIPs({}, 25000, 0));
    EXPECT_EQ(std::vector<std::string>{"Empty host IP list given in Connect\n"}, SceneMessages());
}

TEST_F(NetworkManagerConnectByListTest, WithoutAPongItGivesUpSixWholeSecondsAfterThePings) {
    NetworkManager* client = NewManager("10.0.0.2");
    // The clock starts at one second; pings at 1.000 give up in the frame at 7.000.
    ASSERT_EQ(1000u, network.Now());
    EXPECT_EQ(0, client->ConnectToIPs({"10.0.0.90", "", "10.0.0.91"}, 25000, 0));
    EXPECT_TRUE(client->IsConnectByListPending());
    network.Step(5999);
    client->NetworkUpdate();
    EXPECT_TRUE(client->IsConnectByListPending());
    EXPECT_TRUE(SceneMessages().empty());
    network.Step(1);
    client->NetworkUpdate();
    const std::vector<std::string> expected{"Unable to connect internally to NAT target(s), no response.",
                                            "Listener OnFailedToConnect -5"};
    EXPECT_EQ(expected, SceneMessages());
    EXPECT_FALSE(client->IsConnectByListPending());
}

TEST_F(NetworkManagerConnectByListTest, TheFirstPongFromAPingedAddressConnects) {
    StartServer();
    NetworkManager* client = NewManager("10.0.0.2");
    EXPECT_EQ(0, client->ConnectToIPs({"10.0.0.90", kServerHost}, 25000, 0));
    // A pong from anywhere else is no answer to the pings.
    Inject(*client, {NetKit::UnconnectedPong}, NetKit::MakeAddress("10.0.0.99", 25000));
    client->NetworkUpdate();
    EXPECT_TRUE(client->IsConnectByListPending());
    Pump(100);
    EXPECT_FALSE(client->IsConnectByListPending());
    EXPECT_TRUE(client->IsClient());
    EXPECT_TRUE(Heard("Received pong from 10.0.0.1:25000"));
    EXPECT_TRUE(Heard("Listener OnConnectedToServer"));
}

TEST_F(NetworkManagerConnectByListTest, OneAddressConnectsDirectly) {
    StartServer();
    NetworkManager* client = NewManager("10.0.0.2");
    EXPECT_EQ(0, client->ConnectToIPs({kServerHost}, 25000, 0));
    EXPECT_FALSE(client->IsConnectByListPending());
    Pump(50);
    EXPECT_TRUE(client->IsClient());
}
