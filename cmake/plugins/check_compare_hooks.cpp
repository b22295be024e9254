// A compiler pass plugin for the fuzz build: takes the comparison hooks of the coverage
// instrumentation off the comparisons the sanitizers add.
//
// The undefined-behaviour checks compare addresses (an index's pointer against its base
// for overflow, its low bits for alignment) at nearly every array access. The coverage
// instrumentation of this compiler gives each of those comparisons a call that records
// its operands for the fuzzer, as it does for the program's own comparisons: those calls
// took about a third of the time of most fuzz targets, and what they record
// (addresses) is of no use to the fuzzer's mutations. The checks' comparisons carry the
// compiler's "nosanitize" mark, which the coverage pass of this compiler does not heed;
// this pass removes the hook call the coverage pass placed right before each such
// comparison. The program's own comparisons keep their hooks, and the checks themselves
// stay as they are.
//
// The pass has to run after the coverage pass, which the compiler adds at the end of the
// optimisation pipeline after the plugin is loaded: the plugin therefore adds itself to
// the end of the pipeline only as the pipeline is being built, when the compiler's own
// passes are already in place.
#include "llvm/IR/Instructions.h"
#include "llvm/IR/LLVMContext.h"
#include "llvm/IR/Module.h"
#include "llvm/IR/PassManager.h"
#include "llvm/Passes/PassBuilder.h"
#include "llvm/Passes/PassPlugin.h"

using namespace llvm;

namespace {

bool is_compare_hook(const Function* f) {
  if (f == nullptr) return false;
  const StringRef name = f->getName();
  return name.startswith("__sanitizer_cov_trace_cmp") || name.startswith("__sanitizer_cov_trace_const_cmp");
}

struct DropCheckCompareHooks : PassInfoMixin<DropCheckCompareHooks> {
  PreservedAnalyses run(Module& module, ModuleAnalysisManager&) {
    SmallVector<CallInst*, 256> dropped;
    for (Function& f : module) {
      for (BasicBlock& block : f) {
        for (Instruction& inst : block) {
          auto* call = dyn_cast<CallInst>(&inst);
          if (call == nullptr || !is_compare_hook(call->getCalledFunction())) continue;
          const auto* next = dyn_cast_or_null<ICmpInst>(call->getNextNonDebugInstruction());
          if (next != nullptr && next->getMetadata("nosanitize") != nullptr) dropped.push_back(call);
        }
      }
    }
    for (CallInst* call : dropped) call->eraseFromParent();
    return dropped.empty() ? PreservedAnalyses::all() : PreservedAnalyses::none();
  }
};

}  // namespace

extern "C" LLVM_ATTRIBUTE_WEAK PassPluginLibraryInfo llvmGetPassPluginInfo() {
  return {LLVM_PLUGIN_API_VERSION, "KorrinCheckCompareHooks", "1", [](PassBuilder& builder) {
            PassBuilder* pb = &builder;
            auto add_last = [pb](ModulePassManager&, OptimizationLevel) {
              static bool added = false;
              if (added) return;
              added = true;
              pb->registerOptimizerLastEPCallback(
                  [](ModulePassManager& mpm, OptimizationLevel) { mpm.addPass(DropCheckCompareHooks()); });
            };
            builder.registerPipelineStartEPCallback(add_last);
          }};
}
