// The AESAVS Monte Carlo test for ECB with 128-bit keys: 100 outer steps of
// 1000 chained block operations; after each outer step the key is XORed with
// the last output, which also starts the next step.

#include "cipher/AESCipher.h"

#include "BlockPathTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace AESCipher;
using testsupport::Block;
using testsupport::Hex;
using testsupport::Key;

// Outputs by COUNT, from the AESAVS file ECBMCT128.rsp.
struct MonteCarloVector {
    const char* direction;
    bool encrypt;
    const char* key;
    const char* input;
    std::map<int, const char*> outputs;
};

const MonteCarloVector MonteCarloVectors[] = {
    {"ENCRYPT",
     true,
     "30D396B4D6F14F993BC316CB51C29422",
     "F215C88D12B9114D4026234FCFF57F21",
     {{0, "5DF71BA35AE99786ACC6F7DCB604B6B0"}, {99, "1DEA5CC7EBF8CBB3C7E1C9DEA91EC6F6"}}},
    {"DECRYPT",
     false,
     "84E7F9434E26A736C030A52575C7FF00",
     "1718CC3B3A882B4EB344C170E13F8352",
     {{0, "EDB383DF3E87A5DFB354991B481514B2"}}},
};

using AESMonteCarlo = testsupport::BlockPathTest;
INSTANTIATE_BLOCK_PATHS(AESMonteCarlo);

TEST_P(AESMonteCarlo, ECBMCT128)
{
    for (const auto& v : MonteCarloVectors) {
        SCOPED_TRACE(v.direction);
        TKey128 key = Key(v.key);
        TBlock128 block = Block(v.input);
        for (int count = 0; count < 100; ++count) {
            TKeySchedule128 schedule;
            if (v.encrypt)
                Expand(key, schedule);
            else
                ExpandDecryption(key, schedule);
            for (int j = 0; j < 1000; ++j) {
                if (v.encrypt)
                    Encrypt(block, schedule, block);
                else
                    Decrypt(block, schedule, block);
            }
            if (const auto expected = v.outputs.find(count); expected != v.outputs.end()) {
                EXPECT_EQ(Hex(block), expected->second) << "COUNT " << count;
            }
            for (int k = 0; k < 16; ++k)
                key[k] ^= block[k];
        }
    }
}

}  // namespace
