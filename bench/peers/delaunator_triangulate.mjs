// Bench-only peer: delaunator on a point file of little-endian doubles x0 y0 x1 y1 ...; prints
// the median time of the triangulation alone and the process's peak resident memory.
import { readFileSync } from 'node:fs';
import Delaunator from 'delaunator';

const [file, repeatsArg] = process.argv.slice(2);
const bytes = readFileSync(file);
const coords = new Float64Array(bytes.byteLength / 8);
new Uint8Array(coords.buffer).set(bytes);
const repeats = Math.max(1, Number(repeatsArg) || 1);
const times = [];
let triangles = 0;
for (let r = 0; r < repeats; ++r) {
  const t0 = process.hrtime.bigint();
  const d = new Delaunator(coords);
  const t1 = process.hrtime.bigint();
  triangles = d.triangles.length / 3;
  times.push(Number(t1 - t0) / 1e9);
}
times.sort((a, b) => a - b);
const peakMiB = process.resourceUsage().maxRSS / 1024;
console.log(`delaunator points=${coords.length / 2} triangles=${triangles} ` +
            `median_s=${times[times.length >> 1].toFixed(4)} peak_mib=${peakMiB.toFixed(1)}`);
