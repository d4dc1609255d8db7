/*
 * Exercises JobScheduler through small job functions whose traces show which jobs ran, in what
 * order and on which thread. A typical ordering test parks the single worker in Block, queues jobs
 * behind it, then either drains them from the test thread with WaitForGroup or releases the worker
 * and counts completions on Journal::finished. The choice matters, because WaitForGroup can run
 * pending jobs on the calling thread. Jobs get raw pointers to locals of the test, so those locals
 * must stay in place until the jobs have finished.
 */
#include "Runtime/Threads/JobScheduler.h"

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Jobs record the order in which they ran and on which thread.
struct Journal {
    // Guards the two vectors below, which jobs on several threads may append to; index i of both
    // describes the same job.
    Mutex mutex;
    std::vector<int> order;
    std::vector<bool> onMainThread;
    // Signalled once per recorded job, so a test can await n jobs with n waits and no
    // WaitForGroup.
    Semaphore finished;
};

struct Entry {
    Journal* journal;
    int tag;
    pthread_t submitter;
};

// Appends to both vectors under one lock, then returns ten times the tag, so tag 3 yields 30 and a
// result slot reveals which job wrote it.
int Record(void* data) {
    Entry* entry = static_cast<Entry*>(data);
    {
        Mutex::AutoLock lock(entry->journal->mutex);
        entry->journal->order.push_back(entry->tag);
        entry->journal->onMainThread.push_back(pthread_equal(pthread_self(), entry->submitter) != 0);
    }
    entry->journal->finished.Signal();
    return entry->tag * 10;
}

// Holds the only worker until released, so that later jobs queue up.
struct Blocker {
    // Awaited before the test submits more; without it the worker might still be free to take a
    // higher-priority job ahead of Block.
    Semaphore started;
    Semaphore release;
};

int Block(void* data) {
    Blocker* blocker = static_cast<Blocker*>(data);
    blocker->started.Signal();
    blocker->release.WaitForSignal();
    return 0;
}

// Reads its input when it runs, not when it is submitted, so the pointed-to int must not change
// before then.
int Square(void* data) {
    int value = *static_cast<int*>(data);
    return value * value;
}

}  // namespace

// The result is checked straight after SubmitJob, before the wait, so the job must have run within
// that call. A processor count of 0 gives a worker count of -1 and has to behave like 1.
TEST(JobScheduler, WithOneProcessorJobsRunInsideTheSubmission) {
    for (int processors : {1, 0}) {
        CreateJobScheduler(processors);
        JobScheduler* scheduler = GetJobScheduler();
        ASSERT_NE(nullptr, scheduler);
        EXPECT_EQ(processors - 1, scheduler->GetWorkerCount());

        // Six rounds exceed the four groups that can exist at once, so getting ID 0 each time
        // shows that WaitForGroup gives the group back.
        for (int round = 0; round < 6; ++round) {  // groups come back after each wait
            int group = scheduler->CreateJobGroup(1);
            EXPECT_EQ(0, group);
            int input = 7;
            int result = 0;
            EXPECT_TRUE(scheduler->SubmitJob(group, Square, &input, &result));
            EXPECT_EQ(49, result);
            EXPECT_TRUE(scheduler->SubmitJob(group, Square, &input, nullptr));
            scheduler->WaitForGroup(group);
        }
        DestroyJobScheduler();
        EXPECT_EQ(nullptr, GetJobScheduler());
    }
}

// IDs 0 to 3 are handed out in order and the fifth request yields -1 with a message, with or
// without workers.
TEST(JobScheduler, AFifthGroupIsRefused) {
    for (int workers : {0, 2}) {
        JobScheduler scheduler(workers);
        for (int expected = 0; expected < 4; ++expected) {
            EXPECT_EQ(expected, scheduler.CreateJobGroup(1));
        }
        TestSupport::CapturedOutput output;
        EXPECT_EQ(-1, scheduler.CreateJobGroup(1));
        EXPECT_NE(std::string::npos, output.text().find("JobScheduler: too many job groups"));
        for (int group = 0; group < 4; ++group) {
            scheduler.WaitForGroup(group);
        }
    }
}

TEST(JobScheduler, InvalidGroupsAreReportedAndRefused) {
    JobScheduler scheduler(1);
    int input = 3;
    // 4 is the first ID past the four groups, and -1 is what a refused CreateJobGroup returns.
    for (int group : {4, -1, 1000}) {
        TestSupport::CapturedOutput output;
        EXPECT_FALSE(scheduler.SubmitJob(group, Square, &input, nullptr)) << group;
        scheduler.WaitForGroup(group);
        std::string text = output.text();
        size_t first = text.find("Invalid job group ID");
        ASSERT_NE(std::string::npos, first) << group;
        // SubmitJob and WaitForGroup must each report, so a second match is sought from one
        // character past the first.
        EXPECT_NE(std::string::npos, text.find("Invalid job group ID", first + 1)) << group;
    }
}

TEST(JobScheduler, TheWaitingThreadRunsItsPendingJobsInSubmissionOrder) {
    JobScheduler scheduler(1);
    Blocker blocker;
    int blockGroup = scheduler.CreateJobGroup(0);
    scheduler.SubmitJob(blockGroup, Block, &blocker, nullptr);
    blocker.started.WaitForSignal();

    Journal journal;
    std::vector<Entry> entries;
    for (int tag = 0; tag < 5; ++tag) {
        // Filled completely before the first submission, because a push_back that reallocates
        // would leave submitted jobs with dangling pointers.
        entries.push_back({&journal, tag, pthread_self()});
    }
    std::vector<int> results(5, -1);
    int group = scheduler.CreateJobGroup(1);
    for (int tag = 0; tag < 5; ++tag) {
        scheduler.SubmitJob(group, Record, &entries[tag], &results[tag]);
    }
    // The worker is still in Block, so this call has to run all five jobs itself; the journal can
    // then be read without its lock.
    scheduler.WaitForGroup(group);

    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), journal.order);
    EXPECT_EQ(std::vector<bool>(5, true), journal.onMainThread);
    EXPECT_EQ((std::vector<int>{0, 10, 20, 30, 40}), results);

    blocker.release.Signal();
    scheduler.WaitForGroup(blockGroup);
}

TEST(JobScheduler, TheWorkerServesHigherPrioritiesFirstAndEqualOnesInSubmissionOrder) {
    JobScheduler scheduler(1);
    Blocker blocker;
    int blockGroup = scheduler.CreateJobGroup(0);
    scheduler.SubmitJob(blockGroup, Block, &blocker, nullptr);
    blocker.started.WaitForSignal();

    int low = scheduler.CreateJobGroup(1);
    int high = scheduler.CreateJobGroup(5);
    int alsoLow = scheduler.CreateJobGroup(1);
    struct Submission {
        int group;
        int tag;
    };
    // Tags follow submission order and the two priority 1 groups are interleaved, so serving one
    // group after the other would give 3, 6, 1, 4, 7, 2, 5 instead.
    const Submission submissions[] = {{low, 1}, {alsoLow, 2}, {high, 3}, {low, 4}, {alsoLow, 5}, {high, 6}, {low, 7}};
    Journal journal;
    std::vector<Entry> entries;
    for (const Submission& submission : submissions) {
        entries.push_back({&journal, submission.tag, pthread_self()});
    }
    for (size_t index = 0; index < entries.size(); ++index) {
        scheduler.SubmitJob(submissions[index].group, Record, &entries[index], nullptr);
    }
    blocker.release.Signal();
    // Waits on the semaphore because WaitForGroup could let this thread take jobs, and the test
    // wants them all on the worker.
    for (size_t index = 0; index < entries.size(); ++index) {
        journal.finished.WaitForSignal();
    }

    // The high group first, then the two equal groups by age across both.
    EXPECT_EQ((std::vector<int>{3, 6, 1, 2, 4, 5, 7}), journal.order);
    EXPECT_EQ(std::vector<bool>(entries.size(), false), journal.onMainThread);
    for (int group : {blockGroup, low, high, alsoLow}) {
        scheduler.WaitForGroup(group);
    }
}

// A deep queue, which the worker claims several jobs at a time: a claim never passes an
// older job of another group of the same priority, and a higher group still goes first.
TEST(JobScheduler, ClaimsFromADeepQueueKeepThePriorityAndSubmissionOrder) {
    JobScheduler scheduler(1);
    Blocker blocker;
    int blockGroup = scheduler.CreateJobGroup(0);
    scheduler.SubmitJob(blockGroup, Block, &blocker, nullptr);
    blocker.started.WaitForSignal();

    int first = scheduler.CreateJobGroup(1);
    int second = scheduler.CreateJobGroup(1);
    int high = scheduler.CreateJobGroup(2);
    const int kJobs = 600;
    Journal journal;
    std::vector<Entry> entries;
    std::vector<int> groups;
    std::vector<int> expected;
    for (int tag = 0; tag < kJobs; ++tag) {
        entries.push_back({&journal, tag, pthread_self()});
        // Runs of 1 to 40 jobs in turn between the equal groups, every fifth job higher.
        int group = tag % 5 == 4 ? high : ((tag * 7) / (1 + tag % 40 + 1)) % 2 == 0 ? first : second;
        // Tag 4 goes to high; tag 1 gives 7 / 3 = 2, even, so first; tag 2 gives 14 / 4 = 3, odd,
        // so second.
        groups.push_back(group);
        if (group == high) {
            expected.push_back(tag);
        }
    }
    // The 120 high jobs (4, 9, 14 and so on) are already listed; the other 480 follow in tag
    // order, whichever of the two equal groups they belong to.
    for (int tag = 0; tag < kJobs; ++tag) {
        if (groups[tag] != high) {
            expected.push_back(tag);
        }
    }
    for (int tag = 0; tag < kJobs; ++tag) {
        ASSERT_TRUE(scheduler.SubmitJob(groups[tag], Record, &entries[tag], nullptr));
    }
    blocker.release.Signal();
    for (int tag = 0; tag < kJobs; ++tag) {
        journal.finished.WaitForSignal();
    }

    EXPECT_EQ(expected, journal.order);
    EXPECT_EQ(std::vector<bool>(kJobs, false), journal.onMainThread);
    for (int group : {blockGroup, first, second, high}) {
        scheduler.WaitForGroup(group);
    }
}

// More jobs than a group queues at once, with the only worker held: the submitter makes
// room by running the oldest itself, so every job still runs once and in submission order.
TEST(JobScheduler, AGroupOverfullWhileTheWorkerIsHeldRunsItsOldestJobsOnTheSubmitter) {
    JobScheduler scheduler(1);
    Blocker blocker;
    int blockGroup = scheduler.CreateJobGroup(0);
    scheduler.SubmitJob(blockGroup, Block, &blocker, nullptr);
    blocker.started.WaitForSignal();

    const int kJobs = 5000;
    Journal journal;
    std::vector<Entry> entries;
    for (int tag = 0; tag < kJobs; ++tag) {
        entries.push_back({&journal, tag, pthread_self()});
    }
    std::vector<int> results(kJobs, -1);
    int group = scheduler.CreateJobGroup(1);
    for (int tag = 0; tag < kJobs; ++tag) {
        ASSERT_TRUE(scheduler.SubmitJob(group, Record, &entries[tag], &results[tag]));
    }
    // Some jobs have run before the wait, so submitting them made room. The size is read without
    // the lock because the held worker cannot touch the journal.
    EXPECT_LT(0u, journal.order.size());
    scheduler.WaitForGroup(group);

    std::vector<int> expected(kJobs);
    for (int tag = 0; tag < kJobs; ++tag) {
        expected[tag] = tag;
    }
    EXPECT_EQ(expected, journal.order);
    EXPECT_EQ(std::vector<bool>(kJobs, true), journal.onMainThread);
    for (int tag = 0; tag < kJobs; ++tag) {
        ASSERT_EQ(tag * 10, results[tag]) << tag;
    }
    blocker.release.Signal();
    scheduler.WaitForGroup(blockGroup);
}

TEST(JobScheduler, ManyJobsOnManyWorkersAllRunOnce) {
    JobScheduler scheduler(4);
    const int kJobs = 2000;
    std::vector<int> inputs(kJobs);
    std::vector<int> results(kJobs, -1);
    for (int round = 0; round < 3; ++round) {
        int group = scheduler.CreateJobGroup(1);
        ASSERT_GE(group, 0);
        for (int index = 0; index < kJobs; ++index) {
            inputs[index] = index + round;
            scheduler.SubmitJob(group, Square, &inputs[index], &results[index]);
        }
        scheduler.WaitForGroup(group);
        for (int index = 0; index < kJobs; ++index) {
            // The round shifts the expected squares, so a slot left over from the round before is
            // caught: index 5 gives 25, then 36, then 49.
            ASSERT_EQ((index + round) * (index + round), results[index]) << index;
        }
    }
}

TEST(JobScheduler, ShutdownWithJobsStillPendingDropsThem) {
    // Declared outside the scheduler's scope, since the worker and the releaser still use these
    // locals while the scheduler is being destroyed.
    Blocker blocker;
    int input = 2;
    int result = -1;
    std::thread releaser;
    {
        JobScheduler scheduler(1);
        int blockGroup = scheduler.CreateJobGroup(0);
        scheduler.SubmitJob(blockGroup, Block, &blocker, nullptr);
        blocker.started.WaitForSignal();
        int group = scheduler.CreateJobGroup(1);
        scheduler.SubmitJob(group, Square, &input, &result);
        // Let the worker go only once shutdown has raised the quit flag.
        releaser = std::thread([&] {
            Thread::Sleep(0.1);
            blocker.release.Signal();
        });
    }
    releaser.join();
    EXPECT_EQ(-1, result);
}

namespace {

// Every job waits, up to a deadline, until all of them have started: they finish in time
// only when as many workers are awake as there are jobs.
struct Rendezvous {
    std::atomic<int> started{0};
    std::atomic<int> metInTime{0};
    std::atomic<int> finished{0};
    // Set before the first submission, as Meet reads it as a plain int.
    int expected = 0;
};

int Meet(void* data) {
    Rendezvous* rendezvous = static_cast<Rendezvous*>(data);
    rendezvous->started.fetch_add(1);
    // At most 2000 sleeps of a millisecond, about two seconds, so a worker that stays asleep makes
    // the test fail rather than hang.
    for (int waited = 0; waited < 2000 && rendezvous->started.load() < rendezvous->expected; ++waited) {
        Thread::Sleep(0.001);
    }
    if (rendezvous->started.load() >= rendezvous->expected) {
        rendezvous->metInTime.fetch_add(1);
    }
    rendezvous->finished.fetch_add(1);
    return 0;
}

}  // namespace

TEST(JobScheduler, WorkersThatFellAsleepWakeForNewJobs) {
    JobScheduler scheduler(3);
    Journal journal;
    std::vector<Entry> entries;
    for (int tag = 0; tag < 4; ++tag) {
        entries.push_back({&journal, tag, pthread_self()});
    }
    int group = scheduler.CreateJobGroup(1);
    for (Entry& entry : entries) {
        // Long enough for every worker to stop spinning and sleep.
        Thread::Sleep(0.02);
        scheduler.SubmitJob(group, Record, &entry, nullptr);
        // Takes each job's signal before submitting the next, so that the pool is idle again each
        // time; WaitForGroup here could run the job on this thread.
        entry.journal->finished.WaitForSignal();
    }
    EXPECT_EQ(std::vector<bool>(entries.size(), false), journal.onMainThread);
    scheduler.WaitForGroup(group);
}

TEST(JobScheduler, ASleepingPoolWakesAWorkerForEveryJob) {
    const int kWorkers = 3;
    JobScheduler scheduler(kWorkers);
    Thread::Sleep(0.02);
    Rendezvous rendezvous;
    rendezvous.expected = kWorkers;
    int group = scheduler.CreateJobGroup(1);
    for (int job = 0; job < kWorkers; ++job) {
        scheduler.SubmitJob(group, Meet, &rendezvous, nullptr);
    }
    // Not waited for at first: the waiting thread would run a job itself.
    for (int waited = 0; waited < 5000 && rendezvous.finished.load() < kWorkers; ++waited) {
        Thread::Sleep(0.001);
    }
    scheduler.WaitForGroup(group);
    // Were one worker to run all three jobs in turn, the first two would time out having seen 1
    // and 2 started, and only the third would count, giving 1.
    EXPECT_EQ(kWorkers, rendezvous.metInTime.load());
}
