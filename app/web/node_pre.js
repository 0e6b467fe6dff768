// The headless game's side under Node, run before the game's code is compiled: how V8 tiers it.
// V8 first compiles each function quickly (Liftoff) and recompiles it with its optimizing
// compiler once it has run a budget of code. Its default budget suits pages that run briefly;
// this game runs one long loop, and on one core every recompile is time taken from the game:
// with a budget twenty times larger only the functions that keep running are recompiled
// (a 1200 s autoplayed level takes about a tenth less time). A budget given on the command line wins.
if (!process.execArgv.some((a) => a.startsWith('--wasm-tiering-budget')))
  require('v8').setFlagsFromString('--wasm-tiering-budget=40000000');
