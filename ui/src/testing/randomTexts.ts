import { seededRandom } from './seededRandom'

/**
 * Texts of 1 to `most` pieces each, drawn at random from `pieces`: the same texts for the same seed, so that a
 * failing one can be made again. Each comes with its round, to name it in a failure.
 */
export function* randomTexts(seed: number, pieces: string[], rounds: number, most = 12): Generator<[number, string]> {
  const next = seededRandom(seed)
  for (let round = 0; round < rounds; round++) {
    let text = ''
    for (let count = 1 + Math.floor(next() * most); count > 0; count--) text += pieces[Math.floor(next() * pieces.length)]
    yield [round, text]
  }
}
